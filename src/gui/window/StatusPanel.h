#pragma once

#include <QFrame>
#include <QIcon>
#include <QString>

namespace tavelin {

// One panel of the status bar: a text drawn with its alignment, cut with an ellipsis
// when it does not fit (at the end, or in the middle for paths), an optional icon.
// Assistive technology reads the whole text as the panel's accessible name and is told
// of each change; the accessible description says what the panel shows.
class StatusPanel : public QFrame {
    Q_OBJECT

public:
    StatusPanel(int width, Qt::TextElideMode elide, bool stretches, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return text_; }
    void setIcon(const QIcon& icon);
    // The text as drawn at the present width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect() const;

    QString text_;
    QIcon icon_;
    int width_;
    Qt::TextElideMode elide_;
    bool stretches_;
};

} // namespace tavelin
