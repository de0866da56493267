#pragma once
// Acquiring one page from a scanner or camera. The scanning window talks to this small interface only,
// so that it runs (and is tested) without a device; SkanerSANE is the program's own implementation over
// libsane.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <functional>
#include <memory>

namespace mir {

/// One device as the backend names it ("test:0") with a readable description.
struct UrzadzenieSkanera {
    QString Nazwa;
    QString Opis;
};

/// What a device offers for the choice dialog; empty lists when the device does not say.
struct MozliwosciSkanera {
    QStringList Zrodla;
    QStringList Tryby;
    QList<int> Rozdzielczosci;  ///< a short list of sensible values within the device's range
    int DomyslnaRozdzielczosc = 0;
};

/// The choice made in the device dialog. Empty texts and 0 leave the device's own setting.
struct UstawieniaSkanu {
    QString Urzadzenie;
    QString Zrodlo;
    QString Tryb;
    int Rozdzielczosc = 0;
};

/// The outcome of one acquisition: 0 a page, 1 cancelled by the user, 2 an error (`Blad` says which).
struct WynikSkanu {
    int Kod = 2;
    QImage Obraz;
    QString Blad;
};

class Skaner {
public:
    virtual ~Skaner() = default;
    /// Opens the backend; false when it cannot be used at all.
    virtual bool Otworz() = 0;
    virtual QList<UrzadzenieSkanera> Urzadzenia() = 0;
    virtual MozliwosciSkanera Mozliwosci(const QString& urzadzenie) = 0;
    /// Reads one page. Runs on a worker thread; `postep` gets 0 to 100 (or -1 while the length is
    /// unknown) from that thread.
    virtual WynikSkanu Skanuj(const UstawieniaSkanu& u, const std::function<void(int)>& postep) = 0;
    /// From any thread: stops the acquisition under way, which then ends with code 1.
    virtual void Przerwij() = 0;
};

/// The SANE implementation. The backend is initialised once per process and left open until exit
/// (sane_exit unloads backends that other threads may still be in); the page itself is read by
/// ProgramSkanera() in a process of its own, which Przerwij asks to stop its device and ends when it does not.
std::unique_ptr<Skaner> UtworzSkanerSANE();

/// mirovel_skaner: in the program's folder unless set (the tests set their build's).
QString ProgramSkanera();
void UstawProgramSkanera(const QString& sciezka);

/// What the scanning window creates for each scan; tests put a fake here. Null restores SANE.
void UstawFabrykeSkanera(std::function<std::unique_ptr<Skaner>()> fabryka);
std::unique_ptr<Skaner> UtworzSkaner();

}  // namespace mir
