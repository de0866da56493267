#pragma once
// Rules of the visit window that need no widgets: what a work station may see and do on a visit, the width
// the right-hand panel takes back from the splitter, and what a save posts to the loyalty card.
#include <QtCore/QString>

#include <optional>
#include <vector>

/// The facts of a work station the visit window's rights depend on.
struct StanowiskoPraw {
    bool Operator = false;
    bool PrawoLab = false;       ///< right 2: laboratory results
    bool PrawoZdjecia = false;   ///< right 3: pictures and external documentation
    bool PrawoRachunek = false;  ///< right 5: bill or invoice
};

struct PrawaWizyty {
    bool Dokumentacja = false;   ///< pictures, files, scans, audio notes
    bool Laboratorium = false;
    bool Zabiegi = false;        ///< procedures
    bool MedyczneWidoczne = false;  ///< description, printing, e-mail, e-prescription, examination pages
    bool RachunekWidoczny = false;
    bool EdycjaRozpoznan = false;   ///< diagnoses, observations, "< R", "< C"
};

/// The rights on a visit. `wizyty` is the visit's station and `uzytkownika` the one the user works under;
/// the first found decides. When neither is found nothing medical and no bill is shown, so that a visit of
/// a removed station never opens its content to whoever looks at it.
PrawaWizyty WyliczPrawaWizyty(bool tylkoDoOdczytu, const std::optional<StanowiskoPraw>& wizyty,
                              const std::optional<StanowiskoPraw>& uzytkownika);

/// Names of the controls each right governs.
const std::vector<const char*>& KontrolkiMedyczne();      ///< shown by MedyczneWidoczne
const std::vector<const char*>& KontrolkiDokumentacji();  ///< enabled by Dokumentacja
const std::vector<const char*>& KontrolkiZabiegow();      ///< enabled by Zabiegi
const std::vector<const char*>& KontrolkiEdycji();        ///< enabled by EdycjaRozpoznan

/// The width of the right-hand panel after the visit panel shrank below its first width.
int SzerokoscPaneluPrawego(int szerokoscOkna, int szerokoscSplittera, int pierwszaSzerokosc);

/// Points a save posts to the loyalty card: the change of the visit's whole points since the last posting
/// (negative: points taken back). 0: nothing to post.
int PunktyDoZaksiegowania(double punktyWizyty, int zaksiegowane);
/// The whole points of a visit's points field, the fraction cut off towards zero.
int CalePunkty(double punkty);

/// A diagnosis or observation row of the visit list, as far as the reporting cares.
struct WierszZM {
    int IdWizyty = -1;
    int Status = 0;  ///< 0 new, 1 sent, 2 changed, 3 to be deleted, 10 deleted
    QString RefID;   ///< empty while never reported
};
/// Status 3 or 10: withdrawn from the reporting.
bool CzyUsunietyZM(int status);

enum class ZmianaRozpoznania { Usun, Edytuj, Kopiuj };
/// The message a change of a diagnosis row of the list is refused with, or "" when it may go on.
/// Copying takes a row of any visit into the current one; the others touch only the current visit's rows.
QString OdmowaZmianyRozpoznania(ZmianaRozpoznania zmiana, const WierszZM& w, int idWizyty, bool wizytaUsunieta);

enum class SkutekUsuniecia { Usun, OznaczDoWycofania };
/// A reported row is not deleted but marked 3, so that the reporting withdraws it; a row never reported goes.
SkutekUsuniecia UsuniecieWiersza(const WierszZM& w);
/// The status of a row after its kind, side or content changed: a reported row becomes 2.
int StatusPoEdycji(const WierszZM& w);

/// The SQL condition of a visit (`alias`, may be empty) whose reporting a station's send holds now, or held
/// when its outcome never came: no withdrawal mark may be made on it or its rows until the claim ends, as the
/// send decides from the statuses it read and stores its own at the end.
QString WarunekWizytyWysylanej(const QString& alias);
/// What the user is told when a withdrawal is refused for such a send.
QString KomunikatWizytyWysylanej();

struct WygladWiersza {
    bool Widoczny = true;
    bool Pogrubiony = false;
    bool Czerwony = false;
};
WygladWiersza WygladWierszaZM(const WierszZM& w, int idWizyty);

/// The kind of the codes of one choice: main (1001) while the visit has no diagnosis, else coexisting (1000).
int RodzajNowychRozpoznan(int rozpoznanWizyty);

enum class ZmianaObserwacji { Dodaj, Edytuj, Usun };
/// The message a change of an observation is refused with, or "" when it may go on. `w` is the row changed
/// (ignored for Dodaj). Checked before the observation tab opens, so that nothing typed there is thrown away.
QString OdmowaZmianyObserwacji(ZmianaObserwacji zmiana, const WierszZM& w, int idWizyty, bool wizytaUsunieta);
/// The status an edited observation is written with: a reported one is reported again as changed.
int StatusEdytowanejObserwacji(const WierszZM& w);
