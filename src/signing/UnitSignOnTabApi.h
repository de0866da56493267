#pragma once
// The client of the signing-tablet service (SignOnTab): OAuth 2.0 client-credentials token, the account's
// devices, sign requests from a PDF and its sign fields, their status and score, and the signed PDF.
// One object lives for the whole program and is never shown; it reports its own errors in message boxes
// and returns plain success values. Only https is spoken, never redirected.
#include <QtCore/QDateTime>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <functional>
#include <memory>

#include "data/net/UstawieniaSieci.h"
#include "print/SignField.h"
#include "signing/PodpisPdf.h"

class UTILStrStrList;

namespace mir {
class PytaniaIKomunikaty;
class ZapisPliku;
struct OdpowiedzHTTP;
}  // namespace mir

class TFormSignTab {
public:
    using Zegar = std::function<QDateTime()>;

    /// Messages go to `komunikaty` (message boxes when null); `zegar` gives "now" (the system clock when empty).
    explicit TFormSignTab(mir::PytaniaIKomunikaty* komunikaty = nullptr, Zegar zegar = {});

    /// Whom to trust besides the system store, and the time limits (60 s for a whole request unless set).
    void UstawSiec(const mir::UstawieniaSieci& siec);

    void UstawSerwer(const QString& serwer, const QString& clientId, const QString& clientSecret);
    void UstawUzytkownika(const QString& nazwa, const QString& id);
    QString PobierzToken(const QString& clientId, const QString& clientSecret);
    bool SprawdzToken();
    /// `pola` is the copy of the sign fields taken when the document was prepared.
    QString UtworzZadaniePodpisu(const QString& nazwa, const QString& plikPdf, const QRect& ramka, int stronaRamki,
                                 const QVector<SignField>& pola);
    bool PobierzUrzadzenia(UTILStrStrList& lista);
    /// The request's status and, with a signed document, that document checked (a check the user stops at the
    /// wait window drops the answer: false, nothing kept).
    bool PobierzStatus(const QString& id);
    bool AnulujZadaniePodpisu(const QString& id);
    bool UsunZadaniePodpisu(const QString& id);
    /// Writes the signed PDF of the last status answer to `sciezka`: bytes that are no PDF replace nothing. The
    /// check made when they came stands for them; bytes changed since (or never checked) are checked as written
    /// and `StanPodpisu` becomes theirs. A PDF whose signature fails is still written (the patient may have
    /// signed it). Every failure is shown with its cause; a check the user stopped writes nothing, silently.
    bool ZapiszPodpisanyPlik(const QString& sciezka);

    /// The largest PDF sent to be signed (100 MiB): the status answer brings it back signed, as base64.
    static constexpr qint64 kNajwiekszyDokument = 100LL * 1024 * 1024;
    /// The largest status answer read: the base64 of the largest document with its line breaks written as
    /// JSON escapes (four characters for each 76), and room for the rest of the answer.
    static constexpr qint64 kLimitOdpowiedziStatusu = kNajwiekszyDokument / 3 * 4 / 76 * 80 + 8LL * 1024 * 1024;
    /// Takes the document of a status answer out of its JSON text: the base64 of documents[0].content is
    /// decoded in place and moved into `pdf`, and `json` keeps the rest with that member left as "". Blanks,
    /// line breaks and their escapes are skipped; any other character outside base64 leaves `pdf` empty. The
    /// answer is never held twice: the decoded bytes take the answer's own buffer. False when there is no
    /// such member (`json` then unchanged) or it is not base64 (`json` then keeps the rest, the member left
    /// as "").
    static bool WyjmijDokument(QByteArray& json, QByteArray& pdf);

    /// The create body as it is sent (also for the tests).
    QByteArray TrescZadania(const QString& nazwa, const QByteArray& pdf, const QRect& ramka, int stronaRamki,
                            const QVector<SignField>& pola) const;

    // State (the secret is kept apart and never shown). `Serwer` is a host name or address with an optional
    // port; anything else (a scheme, a path, a user) is refused before any request.
    QString Serwer;
    QString ClientId;
    QString AdresBazowy;
    QString IdUrzadzenia;
    QString NazwaUrzadzenia;
    QString Scope = QStringLiteral("client");
    int TrybBiometrii = 1;
    QString Token;
    QDateTime TokenWaznyDo;
    QString IdZadania;
    QString StatusZadania;
    /// The document of the last status answer, decoded; empty when it brought none that was base64.
    QByteArray PodpisanyPdf;
    /// The check of that document, made once, as soon as it came (again by ZapiszPodpisanyPlik only for bytes
    /// changed since): the state of its signature, meaningful when `BladDokumentu` is "".
    mir::StanPodpisuPdf StanPodpisu = mir::StanPodpisuPdf::BezPodpisu;
    /// Why the document of the last status answer could not be checked, as the message shows it (no base64,
    /// no PDF, no room for its temporary copy); "" for a checked PDF or when the answer brought no document.
    QString BladDokumentu;
    int SumaPunktow = 0;
    int LiczbaPunktowanych = 0;

private:
    QDateTime Teraz() const;
    void Pokaz(const QString& tekst);
    /// A REST call with the held token; a 401 forgets it.
    mir::OdpowiedzHTTP Rest(const QByteArray& metoda, const QString& sciezka, const QByteArray& tresc = {},
                            const mir::UstawieniaSieci* siec = nullptr, qint64 limitTresci = 0);
    /// The message of an answer that was not the expected one (or of no answer).
    void PokazBlad(const mir::OdpowiedzHTTP& odp);
    QString SciezkaZadania(const QString& id) const;
    /// True for a 200 answer about request `id`; otherwise shows why (a 404 as an unknown request, which with
    /// `konczPrzy404` also ends the active one).
    bool OdpowiedzZadania(const mir::OdpowiedzHTTP& odp, const QString& id, bool konczPrzy404);
    /// Cancel or delete: 200 takes the answer's status; 404 ends the request here too.
    bool ZakonczZadanie(const QByteArray& metoda, const QString& sciezka, const QString& id);

    enum class Ocena {
        Gotowa,     ///< `stan` is the document's
        Blad,       ///< not checked: the cause is in `blad`
        Przerwana,  ///< the user stopped the check at the wait window
    };
    /// The document of the last status answer written into `zapis`'s temporary file and checked there (the file
    /// is not committed), beside the window's thread under the wait window: a Blad when it cannot be written or
    /// is no PDF Qt PDF opens. The work shares `zapis`: a stopped one may still hold it after the call. With
    /// `odpowiedz`, the document is first taken out of that status answer (WyjmijDokument) by the same work:
    /// `odpowiedz` then keeps the rest and PodpisanyPdf the document (a Blad when it is not base64; Gotowa, no
    /// document, when there is none).
    Ocena ZapiszISprawdz(const std::shared_ptr<mir::ZapisPliku>& zapis, QString& blad, mir::StanPodpisuPdf& stan,
                         QByteArray* odpowiedz = nullptr);
    /// Takes the document out of the status answer `odpowiedz` (which keeps the rest) and checks it, beside the
    /// window's thread. False when the user stopped it: no verdict then, and the document is dropped.
    bool SprawdzDokument(QByteArray& odpowiedz);
    /// Whether `StanPodpisu` and `BladDokumentu` are the verdict on `PodpisanyPdf` as it is now.
    bool OcenaAktualna() const;

    /// The bytes the last finished check judged, shared with `PodpisanyPdf` (no copy) while it holds them: bytes
    /// changed or replaced since no longer share them, so their verdict is never taken for another's. Empty
    /// when no check was finished.
    QByteArray ocenione_;
    QString ClientSecret;
    mir::PytaniaIKomunikaty* komunikaty_;
    Zegar zegar_;
    mir::UstawieniaSieci siec_;
};
