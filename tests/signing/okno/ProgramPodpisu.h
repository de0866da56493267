#pragma once
// The program's signing services set up as the program has them, against the local signing-service stand-in:
// the test CA and the default device in the settings, the data folders in a test folder, the services
// registered and their status window; each modal showing of that window ends by hiding it once its activation
// has run. Everything is put back when the object goes.
#include "common/SerwerSignOnTab.h"
#include "common/ZapisKomunikatow.h"
#include "data/uslugi/Uslugi.h"
#include "data/util/Pliki.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "signing/ui/UnitSignOnTab.h"
#include "signing/ui/UslugiPodpisuImpl.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <memory>

namespace wspolne {

/// One throw-away CA and its certificates for the whole test program; `ok` false when openssl failed.
struct CertyfikatyPodpisu {
    QTemporaryDir katalog;
    CertyfikatyTestowe cert;
    bool ok = false;
    static CertyfikatyPodpisu& Wspolne()
    {
        static CertyfikatyPodpisu c;
        return c;
    }

private:
    CertyfikatyPodpisu() { ok = UtworzCertyfikatyTestowe(katalog.path(), cert); }
};

class ProgramPodpisu {
public:
    /// The data and configuration folders are `folder`; messages and questions go to `k`.
    ProgramPodpisu(const QString& folder, ZapisKomunikatow* k)
        : poprzednieFoldery_(mir::Foldery()), poprzedniCA_(Ust.PlikCA), poprzedniaNazwa_(Ust.UserName),
          poprzedniId_(Ust.UserID), poprzednieUslugi_(RejestrUslug().podpisy)
    {
        const CertyfikatyPodpisu& c = CertyfikatyPodpisu::Wspolne();
        mir::Foldery().TrybPrzenosny = false;
        mir::Foldery().FolderKonfiguracji = folder;
        mir::Foldery().FolderDanych = folder;
        Ust.PlikCA = c.cert.ca;
        Ust.UserName = QStringLiteral("Tablet w gabinecie");
        Ust.UserID = QStringLiteral("u-1");
        ok_ = c.ok && serwer.Uruchom(c.cert.cert, c.cert.klucz);
        uslugi = std::make_unique<UslugiPodpisuImpl>(k);
        uslugi->SignTab().UstawSerwer(serwer.Adres(), serwer.clientId, serwer.clientSecret);
        RejestrUslug().podpisy = uslugi.get();
        status = &OknoSignOnTabProgramu();
        QObject::connect(&ukryj_, &QTimer::timeout, [this] {
            if (status->isVisible() && !status->Stan().WyslijPrzyAktywacji) {
                status->Stan().UkryjOkno = true;
                status->done(QDialog::Rejected);
            }
        });
        ukryj_.start(20);
    }
    ~ProgramPodpisu()
    {
        ukryj_.stop();
        RejestrUslug().podpisy = poprzednieUslugi_;
        uslugi.reset();
        Okna::ZniszczWszystkie();
        Ust.PlikCA = poprzedniCA_;
        Ust.UserName = poprzedniaNazwa_;
        Ust.UserID = poprzedniId_;
        mir::Foldery() = poprzednieFoldery_;
    }
    ProgramPodpisu(const ProgramPodpisu&) = delete;
    ProgramPodpisu& operator=(const ProgramPodpisu&) = delete;

    /// False when the certificates or the service could not be made.
    bool Gotowy() const { return ok_ && status; }

    SerwerSignOnTab serwer;
    std::unique_ptr<UslugiPodpisuImpl> uslugi;
    TFormSignOnTab* status = nullptr;

private:
    mir::FolderyProgramu poprzednieFoldery_;
    QString poprzedniCA_, poprzedniaNazwa_, poprzedniId_;
    UslugiPodpisu* poprzednieUslugi_;
    bool ok_ = false;
    QTimer ukryj_;
};

}  // namespace wspolne
