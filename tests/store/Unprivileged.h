// Runs the rest of a test as an unprivileged user when the tests run as root, who writes
// through any folder's or file's permissions: a test of a read-only store would otherwise
// prove nothing there. Declared first in the test, it forks; the child becomes "nobody" and
// runs the test, leaving with its verdict when it goes out of scope, while the parent waits
// for that verdict and returns (parent() is true). For any other user it does nothing.
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace storetest {

class Unprivileged {
public:
    static constexpr int kSkipped = 77;

    Unprivileged() {
        if (geteuid() != 0) return;
        std::fflush(nullptr);  // nothing buffered is printed twice
        const pid_t pid = fork();
        if (pid < 0) {
            ADD_FAILURE() << "cannot fork to drop root";
            parent_ = true;
            return;
        }
        if (pid == 0) {
            child_ = true;
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0 ||
                geteuid() == 0) {
                std::fprintf(stderr, "cannot become the user nobody\n");
                _exit(2);
            }
            return;
        }
        parent_ = true;
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status)) ADD_FAILURE() << "the test as nobody died (signal " << WTERMSIG(status) << ")";
        else if (WEXITSTATUS(status) == kSkipped) ADD_FAILURE() << "as nobody the permissions were still not enforced";
        else if (WEXITSTATUS(status) == 2) ADD_FAILURE() << "cannot run the test as the user nobody";
        else if (WEXITSTATUS(status) != 0) ADD_FAILURE() << "the test failed as the user nobody (see above)";
    }
    ~Unprivileged() {
        if (!child_) return;
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : ::testing::Test::IsSkipped() ? kSkipped : 0);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

    bool parent() const { return parent_; }

private:
    bool parent_ = false, child_ = false;
};

}  // namespace storetest
