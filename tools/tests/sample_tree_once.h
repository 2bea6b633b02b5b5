#pragma once
// A sample data tree written once per test program into a scratch folder and
// removed when the program ends. Writing the tree takes seconds (much more
// under the sanitizers); the tests of one program share it, or take a copy
// of their own where each needs the tree as written.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/os/process.h"
#include "tools/sample_data.h"

namespace tools {

class SampleTreeOnce {
public:
    static const SampleTreeOnce& Get() {
        static const SampleTreeOnce tree;
        return tree;
    }

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& root() const { return root_; }

    // Copies the tree into `to` (made if missing, files there replaced).
    bool CopyTo(const std::filesystem::path& to, std::string* error) const {
        if (!ok_) {
            if (error) *error = error_;
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(to, ec);
        if (!ec) {
            std::filesystem::copy(root_, to,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing,
                                  ec);
        }
        if (ec && error) *error = "cannot copy the sample tree to " + to.string() + ": " + ec.message();
        return !ec;
    }

    SampleTreeOnce(const SampleTreeOnce&) = delete;
    SampleTreeOnce& operator=(const SampleTreeOnce&) = delete;

private:
    SampleTreeOnce()
        : root_(std::filesystem::temp_directory_path() /
                ("vyr_sample_tree_" + std::to_string(platform::GetProcessId()))) {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
        ok_ = BuildSampleDataTree(root_.string(), &error_);
    }
    ~SampleTreeOnce() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    std::filesystem::path root_;
    std::string error_;
    bool ok_ = false;
};

}  // namespace tools
