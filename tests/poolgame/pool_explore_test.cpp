/*
 * Plays a whole match with the person pulling the same shot each turn, and prints the state along
 * the way for reading by eye. It has no expectations, so a match that never ends shows only in the
 * printed numbers.
 */
#include <gtest/gtest.h>

#include "PoolWorld.h"
#include "src/poolgame/Pool_CueController.h"
#include "src/poolgame/Pool_GameHandler.h"
#include "src/poolgame/Pool_GameManager.h"
#include "src/poolgame/Pool_UIHandler.h"

TEST(PoolExplore, PlaysAMatch) {
  pooltest::PoolWorld w(3);
  int frames = 0;
  // Stops after 21600 counted frames, six minutes at 60 frames a second, if nobody has won. The
  // few frames that PullAndRelease runs itself are not counted.
  while (frames < 60 * 60 * 6 && !Pool_GameHandler::Instance()->_IsGameCompleted) {
    // Shoots only when the person is on turn and no strike is requested or under way.
    if (w.gm().IsPersonTurn() && !w.cue()._isdatasent && !w.cue()._isshouldnot) {
      w.RunSeconds(1);
      frames += 60;
      w.PullAndRelease(400);
    }
    w.host().RunFrames(30);
    frames += 30;
    auto& c = w.cue();
    if (frames > 6900 && frames < 7600) {
      auto p = c.transform().position();
      printf("  f%d turn %d cue (%.2f %.2f %.2f) act %d data %d moving %d layer %d potted %d\n", frames, w.gm().offlinePlayerTurn, p.x, p.y, p.z,
             c.gameObject().activeSelf(), c._isdatasent, c._isballmoving, c.gameObject().layer(), w.gm().isWhiteBallPoted);
    }
    // The count grows in multiples of 30, so it can land on a multiple of 300 while the computer
    // is on turn.
    if (!w.gm().IsPersonTurn() && frames % 300 == 0)
      printf("f%d search %d rot %.1f found %d shot %d req %d step %d data %d fill %.3f act %d moving %d stop %d msgs %zu idx %d\n", frames,
             (int)c.search, c._rotationvalue, c._istargetfounded, c._isoppshottaken, c._isshouldnot, c._stepcounter,
             c._isdatasent, w.ui().ClockFill(2), c.gameObject().activeSelf(), c._isballmoving, w.gm().stopTimer, w.ui()._Messagelist.size(), w.ui()._index);
  }
  for (size_t i = 0; i < w.ui()._Messagelist.size(); ++i) printf("MSG %zu %s\n", i, w.ui()._Messagelist[i].c_str());
  printf("frames %d won %d lost %d solids %d stripes %d\n", frames, w.gm().iWon, w.gm().iLost, w.gm().solidPoted, w.gm().stripedPoted);
}
