/*
 * Lays out one visit as display lines in a fixed order: a bold heading and age, the texts, the
 * diagnoses, the prescriptions and a closing separator. Empty fields are skipped, except that the
 * description is added without a check. The current moment comes from the caller, so the clock is
 * not read here.
 */
#include "visits/HistoriaWizyt.h"

#include "data/raport/OpisGinekologiczny.h"
#include "data/raport/RaportForm.h"
#include "data/util/Teksty.h"

#include <cstdlib>

int DniMiedzy(const QDateTime& a, const QDateTime& b)
{
    // Wall-clock arithmetic: a day that the clock change makes 23 or 25 hours long still counts as one.
    const QDateTime x(a.date(), a.time(), Qt::UTC);
    const QDateTime y(b.date(), b.time(), Qt::UTC);
    // The division drops the remainder, so this counts full 24-hour spans, not calendar dates:
    // yesterday 18:00 to today 9:00 is 15 hours and gives 0.
    return int(std::abs(x.msecsTo(y)) / (24LL * 3600 * 1000));
}

QList<uslugi::LiniaHistorii> LinieHistorii(const WizytaHistorii& w, const QStringList& kody, bool slownik,
                                           const QDateTime& teraz)
{
    QList<uslugi::LiniaHistorii> l;
    auto dodaj = [&l](bool pogrubiona, const QString& tekst) { l.append({pogrubiona, tekst}); };
    dodaj(true, w.Data.toString(QStringLiteral("dd-MM-yyyy")) + QLatin1Char(' ') + w.Nazwa);
    dodaj(true, QString::number(DniMiedzy(w.Data, teraz)) + QStringLiteral(" dni temu"));
    mir::RaportForm form;
    dodaj(false, mir::OpisFormularzaGinekologicznego(form, w.Opis.trimmed()));
    if (!w.Zalecenia.isEmpty())
        dodaj(false, w.Zalecenia);
    if (!w.NotatkiPriv.isEmpty())
        dodaj(false, w.NotatkiPriv);
    if (slownik) {
        if (!w.Rozpoznanie.isEmpty())
            dodaj(false, QStringLiteral("Rozpoznanie: ") + w.Rozpoznanie);
        if (!w.RozpoznaniaUser.isEmpty())
            dodaj(false, QStringLiteral("Rozpoznanie kliniczne: ") + w.RozpoznaniaUser);
    } else {
        // The codes are joined onto the stored diagnosis text, so the line appears when either of
        // them has something to show.
        QString r = w.Rozpoznanie;
        for (const QString& k : kody)
            r = PolaczTeksty(r, QStringLiteral(", "), k);
        if (!r.isEmpty())
            dodaj(false, QStringLiteral("Rozpoznania: ") + r);
        if (!w.RozpoznaniaUser.isEmpty())
            dodaj(false, QStringLiteral("Rozpoznania kliniczne: ") + w.RozpoznaniaUser);
    }
    // The label and the prescription form one entry with a line break inside, one entry for each
    // prescription that is filled in.
    for (const QString& r : w.Recepty)
        if (!r.isEmpty())
            dodaj(false, QStringLiteral("Recepta\n") + r);
    dodaj(false, QStringLiteral("==="));
    return l;
}
