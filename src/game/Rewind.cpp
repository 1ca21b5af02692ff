#include "game/Rewind.h"

#include "game/frmMain.h"

namespace nibbet {

namespace {

const MenuItem* AttackMenu(frmMain& game) { return game.Item("mnuMagic"); }

}  // namespace

bool AtQuietMoment(const frmMain& game) {
  return !game.panel.WaitRunning() && !game.vars.WaitingForKey && !game.g.KeyBusy && !game.vars.EndRunning &&
         !game.testPlay.Active() && !game.EditorOpen();
}

GameSnapshot TakeSnapshot(frmMain& game) {
  GameSnapshot s;
  // First: the ticks the clock slept through are counted into the state.
  s.ClockDueMs = game.clock.NextTickInMs();
  s.State = game.g;
  s.Vars = game.vars;
  if (const MenuItem* menu = AttackMenu(game))
    for (const auto& item : menu->Items)
      if (item->Checked) s.Attack = item->Name;
  s.KeysDown = game.keys.KeysDown();
  s.MessageShown = game.panel.labText.Visible;
  s.Message = game.panel.labText.Caption;
  return s;
}

void RestoreSnapshot(frmMain& game, const GameSnapshot& s) {
  // The attack first: choosing it must not touch what is put back after.
  if (MenuItem* item = game.Item(s.Attack); item && item->Click && !item->Checked) item->Click();
  game.g = s.State;
  game.vars = s.Vars;
  game.keys.SetKeysDown(s.KeysDown);
  game.clock.SetNextTickIn(s.ClockDueMs);
  // The message line as it was, its countdown in the variables.
  game.panel.labText.SetCaption(s.Message);
  game.panel.labShadow.SetCaption(s.Message);
  game.panel.labText.SetVisible(s.MessageShown);
  game.panel.labShadow.SetVisible(s.MessageShown);
  game.panel.sRoom.SetCaption(std::to_string(game.g.CurRoom));
  game.panel.sbomb.SetCaption(std::to_string(game.g.Inventory[0]));
  game.panel.skey.SetCaption(std::to_string(game.g.Inventory[1]));
  game.panel.DrawMeters();
  game.panel.ShowWhere();
  game.renderer.RefreshRoom();
}

}  // namespace nibbet
