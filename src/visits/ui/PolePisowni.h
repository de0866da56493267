#pragma once
// The text control the spell checker works on. The visit texts are plain memos and the letters rich ones;
// both keep their text in a QTextDocument and answer the same cursor calls, but share no base class that has
// them, so this holds either and forwards.
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtGui/QTextCursor>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

class PolePisowni {
public:
    PolePisowni() = default;
    PolePisowni(QWidget* w) : rich_(qobject_cast<QTextEdit*>(w)), plain_(qobject_cast<QPlainTextEdit*>(w)) {}

    /// A control that still exists and can be checked.
    explicit operator bool() const { return rich_ || plain_; }
    QWidget* widget() const { return rich_ ? static_cast<QWidget*>(rich_) : static_cast<QWidget*>(plain_); }
    bool operator==(const PolePisowni& p) const { return widget() == p.widget(); }

    QTextDocument* document() const { return rich_ ? rich_->document() : plain_->document(); }
    QTextCursor textCursor() const { return rich_ ? rich_->textCursor() : plain_->textCursor(); }
    void setTextCursor(const QTextCursor& k) const { rich_ ? rich_->setTextCursor(k) : plain_->setTextCursor(k); }
    QTextCursor cursorForPosition(const QPoint& p) const
    {
        return rich_ ? rich_->cursorForPosition(p) : plain_->cursorForPosition(p);
    }
    QWidget* viewport() const { return rich_ ? rich_->viewport() : plain_->viewport(); }
    void cut() const { rich_ ? rich_->cut() : plain_->cut(); }
    void copy() const { rich_ ? rich_->copy() : plain_->copy(); }
    void paste() const { rich_ ? rich_->paste() : plain_->paste(); }
    void selectAll() const { rich_ ? rich_->selectAll() : plain_->selectAll(); }

private:
    QPointer<QTextEdit> rich_;
    QPointer<QPlainTextEdit> plain_;
};
