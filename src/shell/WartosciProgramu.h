#pragma once
// Program-wide values kept in the database (table GRUPY, by KOD): what every number means, the form and
// default of its value, who edits and who reads it, and the reading done once per module launch.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir {
class DbConnection;
}

/// How a stored value is read.
enum class FormaWartosci {
    Haslo,       ///< the configuration password row (see WartosciBazy.h)
    FlagaTPusta, ///< "T" on; written "T" or the empty text
    FlagaTN,     ///< "T" on; written "T" or "N"
    Tekst,       ///< free text, at most 220 characters
    TekstPrzyciety, ///< free text, used trimmed
    Liczba,      ///< decimal text of an integer
    Lista,       ///< lines "rabat=punkty"
};

/// One KOD of table GRUPY.
struct OpisWartosci {
    int kod;
    FormaWartosci forma;
    const char* domyslna;   ///< the default every reading site passes (UTF-8)
    const char* znaczenie;  ///< what the value means
    const char* kontrolka;  ///< the control of the configuration window that edits it ("" when none)
    const char* czyta;      ///< who reads it and when
};

/// Every KOD in ascending order.
const QList<OpisWartosci>& TabelaWartosci();
/// The entry of a KOD, or null for a number that is not used.
const OpisWartosci* ZnajdzOpisWartosci(int kod);
/// The default of a KOD ("" for a number that is not used).
QString DomyslnaWartosc(int kod);

/// The values the module launch reads, once per launch, before the station choice.
struct WartosciProgramu {
    QString TylkoWizytyGrupy;                ///< 200: "T" shows only the visits of the station's group
    QString EdycjaDanychPoprzednichWizyt;    ///< 210: "T" lets entries of earlier visits be edited
    QStringList DaneGabinetu;                ///< 220..227: street, postal code, locality, telephone,
                                             ///< registration telephone, e-mail, web page, office name
    QStringList PoziomyRabatu;               ///< 290: lines "rabat=punkty" of the loyalty card
    bool BlokadaEdycjiWizyty = false;        ///< 300
    bool SlownikiNaStanowisko = false;       ///< 310
    bool AktualizujStatusRezerwacji = true;  ///< 700
    bool UsuwanieZalacznikow = true;         ///< 710
    bool NazwaWizytyTylkoZeSlownika = false; ///< 410
    bool EdycjaJednostkiKierujacej = true;   ///< 411, inverted: editable unless the value is "T"
    bool RejestracjaBezLogowania = false;    ///< 420, for this launch only
    bool PeselMozeSiePowtarzac = false;      ///< 440
    int LiczbaPunktow = 1;                   ///< 280: loyalty points per 1 PLN; never 0
    QString SignSerwer;                      ///< 600, trimmed
    QString SignClientID;                    ///< 610, trimmed
    QString SignClientSecret;                ///< 620, trimmed
    int PodpisBiometryczny = 1;              ///< 630: 0, 1 or 2
    int SignOnTabX = 0;                      ///< 622
    int SignOnTabY = 0;                      ///< 623
};

/// Reads the launch values in one query. Missing or empty values give the defaults of the table; a number
/// that cannot be read gives its default too (280: the digits before the first other character, 1 for 0).
/// When the read fails as a whole, every value is its default.
WartosciProgramu CzytajWartosciProgramu(mir::DbConnection& db);

/// The value of KOD 280 as the launch takes it: the leading number of the text, 1 when that is 0.
int LiczbaPunktowZTekstu(const QString& tekst);
