/*
 * Ties the clipboard's cleanup to a callback that the passed-in runner receives with its options.
 */
#include "data/ui/PrzekazanieRachunku.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace mir {

QMimeData* DaneSchowkaRachunku(const QString& tekst)
{
    auto* d = new QMimeData;
    d->setText(tekst);
    d->setData(QLatin1String(kFormatPominHistorie), QByteArrayLiteral("secret"));
    return d;
}

WynikOczekiwania PrzekazRachunek(const QString& tekst,
                                 const std::function<WynikOczekiwania(const OpcjeOczekiwania&)>& uruchom)
{
    if (QClipboard* s = QGuiApplication::clipboard())
        s->setMimeData(DaneSchowkaRachunku(tekst));
    OpcjeOczekiwania opcje;
    // Captured by value, so the callback can outlive this call.
    opcje.PoZakonczeniu = [tekst] {
        QClipboard* s = QGuiApplication::clipboard();
        const QMimeData* d = s ? s->mimeData() : nullptr;
        // Mark and text must both match: the same words copied without the mark stay.
        if (d && d->hasFormat(QLatin1String(kFormatPominHistorie)) && d->text() == tekst)
            s->clear();
    };
    const WynikOczekiwania w = uruchom(opcje);
    // Nothing started means no program end to wait for, so the cleanup runs directly.
    if (!w.Uruchomiono)
        opcje.PoZakonczeniu();
    return w;
}

}  // namespace mir
