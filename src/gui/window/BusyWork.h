#pragma once

#include <functional>

class QWidget;

namespace tavelin {

// Runs long work (decoding, encoding) on a worker thread while the user-interface
// thread keeps painting. User input waits until the work is done; work that takes more
// than a moment shows a busy pointer and the given indicator. Exceptions of the work
// are rethrown to the caller.
class BusyWork {
public:
    static void run(const std::function<void()>& work, QWidget* indicator);
};

} // namespace tavelin
