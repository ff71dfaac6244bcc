#pragma once

namespace tavelin {

// The web-page view of the information window, on Qt WebEngine. Kept in a library of
// its own so that only the program and the tests of that window load the browser engine.
class WebPageView {
public:
    // Before the application object exists. As root Chromium's sandbox cannot start, so
    // only then is the page view run without it, said in one line on stderr.
    static void prepareProcess();
    // Makes the views of the information window, the page preview and the help window
    // QWebEngineViews.
    static void install();
};

} // namespace tavelin
