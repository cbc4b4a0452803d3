// Drives the race window as its controls do: opening it from the main
// window's Run menu, picking its algorithms, and starting a race of sixteen.
#ifndef QUORVEX_TESTS_RACEDRIVER_H
#define QUORVEX_TESTS_RACEDRIVER_H

#include <vector>

#include <wx/checklst.h>
#include <wx/spinctrl.h>

#include "GuiTest.h"
#include "WMain.h"
#include "WRace.h"

// Opens the race window as the Run menu does; returns it.
inline WRace* OpenRace(WMain* frame)
{
    wxCommandEvent ce(wxEVT_MENU, ID_MENU_RACE);
    ce.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(ce);
    return frame->m_race;
}

// Checks exactly the catalogue entries at these positions.
inline void PickRaceEntries(WRace* race, const std::vector<int>& positions)
{
    for (unsigned i = 0; i < race->m_picks->GetCount(); ++i) race->m_picks->Check(i, false);
    for (int p : positions) race->m_picks->Check(p);
}

// A race of the first 16 entries on 2048 items at no delay, under way; null
// if it did not get past its 100th access within a minute.
inline WRace* RunSixteen(WMain* frame)
{
    WRace* race = OpenRace(frame);
    if (!race) return nullptr;
    std::vector<int> sixteen;
    for (int i = 0; i < 16; ++i) sixteen.push_back(i);
    PickRaceEntries(race, sixteen);
    race->m_size->SetValue(2048);
    race->ApplySpeed(0);
    race->RunPause(true);
    return PumpUntil([&] { return race->m_runner && race->m_runner->Tick() > 100; }, 60000) ? race : nullptr;
}

#endif
