#pragma once
// The one place where the program finds the services of the subsystems above data and shell.
//
// Data and shell may not include the windows or core headers of higher subsystems, yet they prepare and
// show some of their windows and call a few of their operations. Each such neighbour implements the narrow
// interface of its header in this folder and main registers the implementation here. A pointer stays null
// until its subsystem exists; the objects are owned by main and outlive every caller.
//
// Tests install recording fakes (tests/common/FakeUslugi.h) in the same way.

class UslugiPacjentow;
class UslugiWizyt;
class UslugiRejestracji;
class UslugiWydrukow;
class UslugiFormularzy;
class UslugiEZdrowia;
class UslugiWiadomosci;
class UslugiPodpisu;
class UslugiStatystyk;
class UslugiEdytorowRezerwacji;

struct Uslugi {
    UslugiPacjentow* pacjenci = nullptr;     // patient records and the office window
    UslugiWizyt* wizyty = nullptr;           // visit editor, dictionaries and description templates
    UslugiRejestracji* rejestracja = nullptr;  // registration calendar
    UslugiWydrukow* wydruki = nullptr;       // print engine and clinical documents
    UslugiFormularzy* formularze = nullptr;  // clinical data-entry forms
    UslugiEZdrowia* ezdrowie = nullptr;      // e-health exchanges (eWUŚ client, medical events)
    UslugiWiadomosci* wiadomosci = nullptr;  // messaging and notifications
    UslugiPodpisu* podpisy = nullptr;        // tablet-signed documents
    UslugiStatystyk* statystyki = nullptr;   // statistical reports and exports
    UslugiEdytorowRezerwacji* edytoryRezerwacji = nullptr;  // the single and group reservation editors
};

/// The program's one registry of neighbouring services.
Uslugi& RejestrUslug();
