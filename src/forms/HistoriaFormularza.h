#pragma once
// The per-form history lists of the entry dialogs ("Dotyczy", addresses, doctors ...): one text file per
// form and control, "<Form>_<control>.txt" in the user-files folder, one entry per line.
//
// Files are read as UTF-8, line by line falling back to CP1250 (older files were written in the system's
// code page), and written as UTF-8 through the safe write (owner-only, renamed into place). A list is
// written as soon as it gains an entry, so a crash never loses what the user added.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace mir {

/// How a form adds a typed text to its list.
struct ZasadaHistorii {
    bool Przytnij = true;                              ///< the entry is stored trimmed
    Qt::CaseSensitivity Wielkosc = Qt::CaseInsensitive;  ///< how it is compared with the entries
    bool PustyWpis = false;                            ///< a text of blanks adds an empty entry
};

class HistoriaFormularza {
public:
    /// `folder` empty: FolderProgramu(). A list without a folder is neither read nor written.
    HistoriaFormularza(const QString& formularz, const QString& kontrolka, const QString& folder = QString());

    /// The file's path, "" when there is no user-files folder.
    QString Plik() const { return plik_; }
    /// The entries of the file; empty when it is missing or unreadable.
    QStringList Wczytaj() const;
    /// Writes the whole list. False (with the Polish reason in `blad`) when the file cannot be written;
    /// the old file then stays as it was.
    bool Zapisz(const QStringList& lista, QString* blad = nullptr) const;

private:
    QString plik_;
};

/// Adds `tekst` to `lista` by the rule when it is not empty and not yet an entry; true when it was added.
bool DodajDoHistorii(QStringList& lista, const QString& tekst, const ZasadaHistorii& zasada = {});

}  // namespace mir
