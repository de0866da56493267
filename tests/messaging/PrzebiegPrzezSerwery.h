#pragma once
// A reminders run over the real clients, as the window wires it: one SMTP session on a local server and the
// stand-in gateway (fake_sms.py, account "gabinet"), both trusting one test authority.
#include "data/db/DbConnection.h"
#include "data/net/PrzebiegSieci.h"
#include "messaging/BramkaSMS.h"
#include "messaging/Powiadomienia.h"
#include "messaging/SesjaSMTP.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDate>
#include <QtCore/QStringList>

#include <algorithm>
#include <functional>
#include <map>

namespace przebieg_powiadomien {

/// Where a run sends and how long it waits.
struct Serwery {
    int smtp = 0;
    int sms = 0;
    QString ca;                  ///< the authority both servers' certificates come from
    int limitBramkiSek = 0;      ///< the gateway request's whole limit; 0: the program's
    int ciszaPocztySek = 0;      ///< the mail server's silence limit; 0: the program's
    bool email = true;           ///< e-mail on as well as SMS
};

/// Sends `wiersze` (in their running order) over `s`, the SMS "Wizyta <date> <hour>"; `komunikaty` gets every message of the run, the closing
/// one last. `poSMS` hears the running count of SMS answers, before the run stores each. True when the run did
/// not stop (false also when no mail session could be opened, with its reason in `komunikaty`).
inline bool WyslijPrzezSerwery(mir::DbConnection& baza, QList<mir::WierszPowiadomienia> wiersze, const Serwery& s,
                               QStringList& komunikaty, const std::function<void(int)>& poSMS = {})
{
    std::sort(wiersze.begin(), wiersze.end(), [](const auto& a, const auto& b) { return a.lp < b.lp; });
    mir::UstawieniaPoczty u;
    u.host = QStringLiteral("127.0.0.1");
    u.port = QString::number(s.smtp);
    u.uzytkownik = QStringLiteral("lekarz");
    u.haslo = QStringLiteral("tajne-hasło");
    u.siec.plikCA = s.ca;
    if (s.ciszaPocztySek > 0)
        u.siec.limitBezczynnosciSek = s.ciszaPocztySek;
    mir::SesjaSMTP sesja;
    if (sesja.Polacz(u) != 1) {
        komunikaty << sesja.Blad();
        return false;
    }
    mir::UstawieniaBramkiSMS ub;
    ub.host = QStringLiteral("127.0.0.1:%1").arg(s.sms);
    ub.siec.plikCA = s.ca;
    ub.siec.limitCalkowitySek = s.limitBramkiSek;
    const mir::BramkaSMS bramka(ub);
    const QString md5 = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("Tajne-haslo1"), QCryptographicHash::Md5).toHex().toUpper());
    mir::KanalyPowiadomien k;
    int odpowiedzi = 0;
    k.wyslijSMS = [&](const QString& numer, const QString& tresc, QString& blad) {
        QString idMsg;
        const int wynik = bramka.WyslijSMS(QStringLiteral("gabinet"), md5, numer, QString(), true, tresc, blad, idMsg,
                                           QString());
        if (poSMS)
            poSMS(++odpowiedzi);
        return wynik;
    };
    std::map<QString, QString> p;
    k.wyslijEmail = [&](const mir::WierszPowiadomienia& w, const QString& tresc) {
        p = {{QStringLiteral("FROM_NAME"), QStringLiteral("Gabinet")},
             {QStringLiteral("FROM_EMAIL"), QStringLiteral("gabinet@example.pl")},
             {QStringLiteral("TO_EMAIL"), w.email}, {QStringLiteral("SUBJECT"), QStringLiteral("Wizyta")},
             {QStringLiteral("BODY"), tresc}, {QStringLiteral("ATTACHMENT_COUNT"), QStringLiteral("0")}};
        return sesja.Wyslij([&p](const QString& x) { return p.count(x) ? p.at(x) : QString(); });
    };
    k.komunikat = [&](const QString& t) { komunikaty << t; };
    // Under a job of the window's thread, as the window runs it: its "Przerwij" stops the run.
    if (mir::siec::ZadanieSieci* z = mir::siec::ZadanieSieci::Biezace())
        k.przerwano = [z] { return z->Przerwane(); };
    const bool blad = mir::WyslijPowiadomienia(baza, wiersze, true, s.email,
                                               QStringLiteral("Wizyta #REZERWACJA_DATA# #REZERWACJA_GODZINA#"),
                                               QStringLiteral("Wizyta #REZERWACJA_GODZINA#"), k);
    sesja.Zamknij();
    return !blad;
}

/// The same with the rows of `dzien` read from `baza` as the window reads them.
inline bool PrzebiegPrzezSerwery(mir::DbConnection& baza, const QDate& dzien, const Serwery& s, QStringList& komunikaty,
                                 const std::function<void(int)>& poSMS = {})
{
    QList<mir::WierszPowiadomienia> wiersze;
    QString blad;
    if (!mir::ListaPowiadomien(baza, dzien, wiersze, &blad)) {
        komunikaty << blad;
        return false;
    }
    return WyslijPrzezSerwery(baza, wiersze, s, komunikaty, poSMS);
}

}  // namespace przebieg_powiadomien
