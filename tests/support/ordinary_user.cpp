// Running a check in a child process as nobody.
#include "ordinary_user.h"

#include <sys/wait.h>
#include <unistd.h>

int AsOrdinaryUser(const std::function<int()>& check)
{
    constexpr uid_t NOBODY = 65534;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::getuid() == 0 && (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0))
            ::_exit(99);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}
