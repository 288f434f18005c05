#pragma once
// Components that note what the engine did to them: every lifecycle hook, or the fields they held
// when they woke.
#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace testing_support {

/// Notes "<id>.<Hook>" into a shared journal for every hook it receives.
class Recorder : public platform::Component {
 public:
  CATBOX_COMPONENT(Recorder)
  Recorder(std::vector<std::string>* journal, std::string id)
      : journal_(journal), id_(std::move(id)) {}

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }

 private:
  void Note(const char* hook) { journal_->push_back(id_ + "." + hook); }
  std::vector<std::string>* journal_;
  std::string id_;
};

/// Notes in Awake the value a scene builder set after adding it.
class Wired : public platform::Component {
 public:
  CATBOX_COMPONENT(Wired)
  int value = 0;
  int seenInAwake = -1;
  void Awake() override { seenInAwake = value; }
};

}  // namespace testing_support
