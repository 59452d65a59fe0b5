// Running a check as a user without root's rights, so that file permissions apply also when the tests run as root.
#pragma once
#include <functional>

// Runs check in a child process as nobody when the tests run as root (as
// themselves otherwise) and gives the child's exit code: check's result,
// 98 when the child died, 99 when it could not drop root's rights. The
// directories the check uses must be open to that user.
int AsOrdinaryUser(const std::function<int()>& check);
