#pragma once
// A scene list whose scenes hold nothing and load at once: for tests that change scenes around
// objects they keep across the loads.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace testsupport {

class EmptyScenes : public platform::SceneSource {
  public:
    explicit EmptyScenes(std::vector<std::string> names) : names_(std::move(names)) {}
    std::vector<std::string> buildList() const override { return names_; }
    std::unique_ptr<platform::SceneLoadJob> begin(const std::string&) override {
        struct Empty : platform::SceneLoadJob {
            float advance() override { return 1; }
            bool failed() const override { return false; }
            std::string error() const override { return {}; }
            bool activate(platform::World&) override { return true; }
        };
        return std::make_unique<Empty>();
    }

  private:
    std::vector<std::string> names_;
};

}  // namespace testsupport
