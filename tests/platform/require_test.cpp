/*
 * Checks that Require turns a null reference into a ConfigError whose text names who needed it and
 * what is missing, and hands a set reference back as the same object.
 */
#include "platform/require.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/config_error.h"
#include "probe_components.h"
#include "support/booted_engine.h"

namespace platform {
namespace {

using testing_support::BootedEngine;
using testing_support::Wired;

using RequireTest = BootedEngine;

// Catches ConfigError alone, so any other exception fails the test. A call that throws nothing
// yields a marker text that matches neither expected message.
std::string MessageOf(void (*call)(const Wired&), const Wired& owner) {
  try {
    call(owner);
  } catch (const ConfigError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST_F(RequireTest, AMissingReferenceNamesItsOwnerAndWhatIsMissing) {
  GameObject& root = GameObject::Create("Field");
  GameObject& child = GameObject::Create("Box", &root.transform());
  const Wired& owner = child.AddComponent<Wired>();
  const struct {
    // A plain function pointer, so the lambdas below cannot capture; the owner reaches them as an
    // argument.
    void (*call)(const Wired&);
    std::string message;
  } cases[] = {
      {[](const Wired& w) { Require(static_cast<Transform*>(nullptr), w, "myBody"); },
       "Wired on \"Field/Box\" has no myBody"},
      {[](const Wired&) { Require(static_cast<Transform*>(nullptr), "the fever", "a gauge"); },
       "the fever needs a gauge"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call, owner), c.message);
  // A set reference is handed through untouched.
  EXPECT_EQ(&Require(&child.transform(), owner, "myBody"), &child.transform());
  EXPECT_EQ(&Require(&child.transform(), "the fever", "a gauge"), &child.transform());
}

}  // namespace
}  // namespace platform
