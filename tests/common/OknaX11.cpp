#include "common/OknaX11.h"

#include "common/UruchomProgram.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QWidget>

namespace wspolne {

namespace {

/// The window ids of a window-valued property as xprop prints them.
QList<quint64> OknaWlasciwosci(const QString& wyjscie)
{
    QList<quint64> okna;
    static const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = id.globalMatch(wyjscie.section(QLatin1Char('#'), 1)); it.hasNext();)
        okna << it.next().captured().toULongLong(nullptr, 16);
    return okna;
}

}  // namespace

QString NarzedzieX(const QString& program, const QStringList& argumenty)
{
    return QString::fromLocal8Bit(Uruchom(program, argumenty).wyjscie);
}

quint64 TransientFor(QWidget* okno)
{
    const QStringList argumenty{QStringLiteral("-id"), QString::number(okno->winId()), QStringLiteral("WM_TRANSIENT_FOR")};
    const QList<quint64> w = OknaWlasciwosci(NarzedzieX(QStringLiteral("xprop"), argumenty));
    return w.isEmpty() ? 0 : w.first();
}

bool NadOknem(QWidget* gorne, QWidget* dolne)
{
    const QList<quint64> stos = OknaWlasciwosci(
        NarzedzieX(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
    // The manager may stack a frame of its own; the client ids are what it lists here.
    const qsizetype g = stos.indexOf(gorne->winId());
    const qsizetype d = stos.indexOf(dolne->winId());
    return g >= 0 && d >= 0 && g > d;
}

}  // namespace wspolne
