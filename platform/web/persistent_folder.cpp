#include "platform/web/persistent_folder.h"

#include <emscripten.h>

// The folder's signature: each file's name, size and modification time, in name order.
// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(int, catbox_folder_changed, (const char* folder), {
  const path = UTF8ToString(folder);
  let signature = "";
  try {
    for (const name of FS.readdir(path).sort()) {
      if (name === "." || name === "..") continue;
      const st = FS.stat(path + "/" + name);
      signature += name + ":" + st.size + ":" + st.mtime.getTime() + ";";
    }
  } catch (e) {
    return 0;
  }
  const state = Module.catboxSync || (Module.catboxSync = { signature: "" });
  if (state.signature === signature) return 0;
  state.signature = signature;
  return 1;
});
// clang-format on

// Copies every mounted IDBFS folder into IndexedDB; one sync runs at a time and a request during
// one runs once it ends. Module.catboxSync counts the syncs done and keeps the last error.
// The JavaScript inside is not C++: clang-format leaves it as written.
// clang-format off
EM_JS(void, catbox_folder_sync, (), {
  const state = Module.catboxSync || (Module.catboxSync = { signature: "" });
  if (state.running) {
    state.again = true;
    return;
  }
  state.running = true;
  state.again = false;
  FS.syncfs(false, (error) => {
    state.running = false;
    state.done = (state.done || 0) + 1;
    if (error) {
      state.error = String(error);
      console.error("catbox: the save could not be copied into IndexedDB: " + error);
    }
    if (state.again) _catbox_folder_sync_again();
  });
});
// clang-format on

extern "C" {
// Called back by the page's sync when a request came while it ran.
EMSCRIPTEN_KEEPALIVE void catbox_folder_sync_again() { catbox_folder_sync(); }
}

namespace web {

void PersistentFolder::SyncIfChanged() {
  if (open() && catbox_folder_changed(path_.c_str())) catbox_folder_sync();
}

void PersistentFolder::Sync() {
  if (!open()) return;
  catbox_folder_changed(path_.c_str());
  catbox_folder_sync();
}

}  // namespace web
