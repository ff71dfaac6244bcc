#pragma once

#include <QCoreApplication>
class QWidget;

namespace tavelin {

// New pictures made in the window (a crop, a resize, a paste) obey the same size limits
// as pictures read from files, checked before any pixel memory is allocated.
class PictureSizeCheck {
    Q_DECLARE_TR_FUNCTIONS(tavelin::PictureSizeCheck)

public:
    static bool allows(long long width, long long height);
    // True when allowed; otherwise tells the user and returns false.
    static bool confirm(QWidget* parent, long long width, long long height);
};

} // namespace tavelin
