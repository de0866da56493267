#pragma once
// The risk factors of work posts: one section per post in the settings-style text file
// czynnikiStanowiskowe.txt of the user-files folder, 24 yes/no keys and 4 text keys. The post editor
// writes a section; the employer's referral reads one into its own check boxes.
#include <QtCore/QMap>
#include <QtCore/QString>

#include <vector>

namespace mir {

/// One key of a post's section, in the order the file is read and written.
struct KluczCzynnika {
    QString Klucz;
    bool Tekstowy = false;  ///< a line of text, else a check box stored as "TAK"/"NIE"
    QString Domyslna;       ///< what a missing key reads as
};

/// The 28 keys of a section, in order.
const std::vector<KluczCzynnika>& KluczeCzynnikow();

/// The values of one post.
struct CzynnikiStanowiska {
    QMap<QString, bool> Zaznaczenia;  ///< the 24 check-box keys
    QMap<QString, QString> Teksty;    ///< the 4 text keys
    bool Zdefiniowane = false;        ///< the file holds a section for the post
};

/// The risk-factor file in the user-files folder.
QString PlikCzynnikowStanowiskowych();

/// False for a name that would break the file's layout: empty, or holding "[", "]" or a line break.
/// Such a post is never written, and reads as the defaults.
bool NazwaStanowiskaDozwolona(const QString& stanowisko);
extern const char* const kNiedozwolonaNazwaStanowiska;

/// "TAK" when set, else "NIE".
QString TakNie(bool zaznaczony);

/// The post's section of `plik`: a check box is set only by the exact value "TAK"; a missing file,
/// section or key gives the key's default.
CzynnikiStanowiska WczytajCzynnikiStanowiska(const QString& plik, const QString& stanowisko);

/// Writes all 28 keys of the post into `plik`, keeping every other section and line. False (nothing
/// written) for a name refused by NazwaStanowiskaDozwolona or a file that cannot be written; `blad` then
/// holds the message.
bool ZapiszCzynnikiStanowiska(const QString& plik, const QString& stanowisko, const CzynnikiStanowiska& czynniki,
                              QString* blad = nullptr);

}  // namespace mir
