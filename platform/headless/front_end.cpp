/*
 * Ties the recorders and the log collector to their installation: they are built before Install
 * and destroyed after Uninstall.
 */
#include "platform/headless/front_end.h"

namespace headless {

HeadlessFrontEnd::HeadlessFrontEnd(const FrontEndDef& def)
    : frameDt_(def.frameDt),
      audio_(def.soundsKept),
      haptics_(def.hapticsKept),
      log_(def.keepLog, def.echoLog, def.logKept) {
  Install(audio_, haptics_, log_);
}

HeadlessFrontEnd::~HeadlessFrontEnd() { Uninstall(audio_, haptics_, log_); }

}  // namespace headless
