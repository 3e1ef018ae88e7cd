#pragma once
// Script tests with a system that only records: every effect an action asks
// for becomes one line of the --dry-run log. Registrations answer as told.

#include <string>
#include <vector>

#include "DryRunServices.h"
#include "FakeRegistry.h"
#include "ProjectPath.h"
#include "ScriptFixture.h"
#include "TempDir.h"

namespace autorun {

class RecordingServices : public CDryRunServices {
 public:
  RecordingServices(std::vector<std::string>& log, const std::string& cookieFile, const std::string& controls)
      : CDryRunServices([&log](const std::string& line) { log.push_back(line); }, cookieFile, controls) {}

  bool RunServerRegistration(const std::string& program, bool unregister) override {
    return CDryRunServices::RunServerRegistration(program, unregister) && registrationWorks;
  }
  bool CallLibraryRegistration(const std::string& library, bool unregister) override {
    return CDryRunServices::CallLibraryRegistration(library, unregister) && registrationWorks;
  }

  bool registrationWorks = true;
};

class ActionTest : public ScriptTest {
 protected:
  ActionTest() : services(log, folder.file("cookies.txt"), folder.file("controls") + "/") {
    context.SetServices(&services);
    context.SetRegistry(&registry);
    context.Folders().SetProjectDir(projectDir);
  }

  // Runs the items and returns what they asked of the system.
  std::vector<std::string> effects(const std::vector<std::string>& items) {
    log.clear();
    run(items);
    return log;
  }

  TempDir folder;
  const std::string projectDir = folder.file("project") + "/";
  std::vector<std::string> log;
  RecordingServices services;
  FakeRegistry registry;
};

}  // namespace autorun
