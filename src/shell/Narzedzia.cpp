#include "shell/Narzedzia.h"

#include <QtCore/QSettings>

namespace mir {

namespace {

const QString kGrupa = QStringLiteral("Tools");

// A whole number as the count: an integer value, or a text of an optional sign and decimal digits.
bool CzytajLiczbe(const QVariant& v, int& wynik)
{
    if (!v.isValid())
        return false;
    const int typ = v.metaType().id();
    if (typ == QMetaType::Int || typ == QMetaType::UInt || typ == QMetaType::LongLong || typ == QMetaType::ULongLong) {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok || n < INT_MIN || n > INT_MAX)
            return false;
        wynik = int(n);
        return true;
    }
    if (typ != QMetaType::QString && typ != QMetaType::QByteArray)
        return false;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return false;
    for (int i = 0; i < t.size(); ++i)
        if (!(t[i].isDigit() || (i == 0 && t[i] == u'-' && t.size() > 1)))
            return false;
    bool ok = false;
    wynik = t.toInt(&ok);
    return ok;
}

}  // namespace

std::unique_ptr<QSettings> UstawieniaNarzedzi()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vantiro"),
                                       QStringLiteral("Korlin"));
}

QList<Narzedzie> CzytajNarzedzia(QSettings& s)
{
    QList<Narzedzie> lista;
    s.beginGroup(kGrupa);
    int liczba = 0;
    if (s.status() == QSettings::NoError && CzytajLiczbe(s.value(QStringLiteral("Liczba")), liczba)) {
        liczba = qMin(liczba, MaksNarzedzi);
        for (int i = 1; i <= liczba; ++i) {
            const QString n = QString::number(i);
            lista.append({s.value(QStringLiteral("TN_") + n).toString(), s.value(QStringLiteral("TP_") + n).toString()});
        }
    }
    s.endGroup();
    return lista;
}

bool ZapiszNarzedzia(QSettings& s, const QList<Narzedzie>& lista)
{
    s.beginGroup(kGrupa);
    s.setValue(QStringLiteral("Liczba"), int(lista.size()));
    for (int i = 0; i < lista.size(); ++i) {
        const QString n = QString::number(i + 1);
        s.setValue(QStringLiteral("TN_") + n, lista[i].Nazwa);
        s.setValue(QStringLiteral("TP_") + n, lista[i].Sciezka);
    }
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

QString NazwaZeSciezki(const QString& sciezka)
{
    // A file path's folders end at '/' here (and at '\\' or a drive's ':' in a path from Windows); a link
    // keeps the old rule, where only '\\' and ':' count, so its name is what follows the scheme's colon.
    const bool link = sciezka.contains(QLatin1String("://"));
    int od = qMax(sciezka.lastIndexOf(u'\\'), sciezka.lastIndexOf(u':'));
    if (!link)
        od = qMax(od, int(sciezka.lastIndexOf(u'/')));
    QString nazwa = sciezka.mid(od + 1);
    const int kropka = nazwa.lastIndexOf(u'.');
    if (kropka >= 0)
        nazwa.truncate(kropka);
    return nazwa;
}

}  // namespace mir
