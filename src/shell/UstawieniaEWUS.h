#pragma once
// The eWUŚ values of the settings handed to the program's one eWUŚ client: at start, once the settings
// file is read, and whenever the settings window saves.
struct Ustawienia;

namespace uslugi {
class eWUS;
}

namespace mir {

/// Copies the login, domain, type, ID SWD, password, version-3 flag, TOTP secret (without surrounding
/// blanks) and MFA flag into `klient`, then sets its platform: the test platform exactly when the login
/// starts with "TEST". The account counts as changed (the client logs out and forgets its session) when
/// any of those values or the platform differ from what the client holds.
void PrzekazUstawieniaEWUS(const Ustawienia& u, uslugi::eWUS& klient);
/// The same for the registered e-health services' client; nothing while they are not in the program.
void PrzekazUstawieniaEWUS(const Ustawienia& u);

}  // namespace mir
