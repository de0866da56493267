#pragma once
// Every file the program writes whole (settings, text files, exports, copied pictures) reaches the disk
// through here, so that a full disk, a killed process or a folder that refuses writes never leaves a
// half-written file in place of a good one:
// - the bytes go to a new file in the target's folder, created for its owner only (0600, or the mode
//   given) from the first moment, so office data is never readable by others, not even while written;
// - every write is checked (a short write is continued, a refused one is an error), the data is
//   flushed and synced to the disk, and only then does the new file take the target's name;
// - on any failure the old file stays byte for byte as it was, the temporary file is removed, and the
//   reason comes back as Polish text fit for a message box.
// A target that is a symbolic link is written where the link points, as an editor would.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

namespace mir {

/// The streaming form: open, write pieces, commit. Destroyed without a successful Zatwierdz, it removes
/// its temporary file and the target stays as it was.
class ZapisPliku {
public:
    /// As `uprawnienia`: an existing target keeps its mode, a new one is 0600.
    static constexpr int TrybIstniejacego = -1;

    /// `zastap` false: the target must not exist; the commit then never replaces any file, not even one
    /// that appears meanwhile (the name is taken with link(), which fails on an existing name).
    explicit ZapisPliku(const QString& sciezka, int uprawnienia = 0600, bool zastap = true);
    ~ZapisPliku();
    ZapisPliku(const ZapisPliku&) = delete;
    ZapisPliku& operator=(const ZapisPliku&) = delete;

    /// Creates the temporary file. False with Blad() when the folder refuses it.
    bool Otworz();
    /// False (and every later call false) once a write failed.
    bool Pisz(const char* dane, qint64 dlugosc);
    bool Pisz(const QByteArray& dane) { return Pisz(dane.constData(), dane.size()); }
    /// Syncs the data, closes the file and gives it the target's name. False with Blad() on failure;
    /// the target is then unchanged and the temporary file gone.
    bool Zatwierdz();
    /// Drops what was written; the target stays as it was.
    void Porzuc();

    bool Ok() const { return blad_.isEmpty(); }
    /// The whole message: "Nie można zapisać pliku\n[path]\n" and the reason.
    QString Blad() const { return blad_; }
    /// The reason alone, e.g. "Brak miejsca na dysku."
    QString Powod() const { return powod_; }
    /// True when the commit failed because the target exists (only with `zastap` false).
    bool CelIstnieje() const { return celIstnieje_; }
    QString Sciezka() const { return sciezka_; }
    QString SciezkaTymczasowa() const { return tymczasowa_; }

private:
    bool Porazka(int numerBledu, const QString& opis = QString());
    void UsunTymczasowy();

    QString sciezka_;     // as given
    QString docelowa_;    // where the bytes land (a link's target)
    QString tymczasowa_;
    int uprawnienia_;
    bool zastap_;
    int fd_ = -1;
    bool zatwierdzony_ = false;
    bool celIstnieje_ = false;
    QString blad_;
    QString powod_;
};

/// Text lines into an open ZapisPliku, each followed by CR LF, as CP1250 bytes (a character CP1250 lacks
/// becomes '?', no byte-order mark) or as UTF-8. The lines are gathered and encoded in pieces of about
/// 128 KiB, so that a file of any length never sits in memory and the encoder is not called once a line.
/// Oproznij() writes what is gathered; call it before the file's Zatwierdz().
class ZapisLinii {
public:
    ZapisLinii(ZapisPliku& plik, bool utf8) : plik_(plik), utf8_(utf8) {}
    /// False once a write failed (the file's Blad() says why).
    bool Linia(const QString& linia);
    bool Oproznij();
    bool Ok() const { return ok_; }

private:
    ZapisPliku& plik_;
    bool utf8_;
    QString bufor_;
    bool ok_ = true;
};

/// Replaces (or creates) `sciezka` with `dane` as above. False with the Polish message in `blad`.
bool ZapiszPlikCaly(const QString& sciezka, const QByteArray& dane, QString* blad = nullptr, int uprawnienia = 0600);

/// The largest file CzytajPlikCaly takes: an import file is read whole into memory, several times over
/// once it is text.
inline constexpr qint64 kNajwiekszyPlikCaly = 200LL * 1024 * 1024;

/// Opens `sciezka` for reading the way every file from outside is opened before it is read whole or copied:
/// only a regular file is taken (a FIFO would hang the program, a device never end), with `bezLinku` a link
/// at the end of the path is refused rather than followed, and with `najwiecej` > 0 a larger file is refused.
/// The checks are made on the open descriptor (fstat), so a file swapped for a link or a FIFO after the
/// caller looked at it is never read. The descriptor (close-on-exec; the caller closes it), or -1 with
/// "Nie można odczytać pliku\n[path]\n" and the Polish reason in `blad`.
int OtworzDoOdczytu(const QString& sciezka, bool bezLinku, qint64 najwiecej = 0, QString* blad = nullptr);

/// Reads the whole of `sciezka` into `dane` (OtworzDoOdczytu, links followed); false when it cannot be opened,
/// is not a regular file, is larger than kNajwiekszyPlikCaly or a read fails part way, so that a half-read
/// file is never taken for the whole. The reason in `blad`.
bool CzytajPlikCaly(const QString& sciezka, QByteArray& dane, QString* blad = nullptr);

/// The Polish reason for a system error number of a file operation ("Brak miejsca na dysku.").
QString PowodBleduPliku(int numerBledu);

/// The message of a file that could not be written: "Nie można zapisać pliku\n[path]\n" and the reason.
QString KomunikatBleduZapisu(const QString& sciezka, const QString& powod);

/// For tests: called with the temporary file's and the target's path when every byte is written and
/// synced, just before the rename. Empty to remove.
void UstawHakPrzedZamiana(std::function<void(const QString& tymczasowy, const QString& cel)> hak);

}  // namespace mir
