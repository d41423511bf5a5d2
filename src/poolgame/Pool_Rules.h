#pragma once
// The eight-ball rules on the match record, free of the scene: what each event of a shot changes
// in Pool_GameManager, and how a finished shot is judged and handed over. The scene's components
// feed the events and carry out the returned decisions.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Pool_GameManager;

struct Pool_Rules {
  // Number of "Ball<n>" for n in 1..15, else nothing.
  static std::optional<int> BallNumber(std::string_view tag);

  // The cue ball touched object ball n (once per shot: later contacts are ignored).
  static void FirstContact(Pool_GameManager& gm, int n);
  // Object ball `tag` touched a cushion.
  static void Cushion(Pool_GameManager& gm, const std::string& tag);
  // The cue ball fell into a pocket; false when it was already counted in this shot.
  static bool WhiteBallPoted(Pool_GameManager& gm);
  // Object ball n fell into a pocket (each ball once). True when a group's seventh ball went down.
  struct PotResult {
    bool group8Solid = false;    // solids just cleared: the eight ball joins their rack
    bool group8Striped = false;  // stripes just cleared
  };
  static PotResult ObjectBallPoted(Pool_GameManager& gm, int n);

  enum class Respot { None, Centre, Head };
  struct Judgement {
    Respot respot = Respot::None;
    bool decided = false;  // iWon or iLost
    bool impactSound = false;
    bool groupsAssigned = false;  // this shot assigned the groups
  };
  // Judges a finished shot (or a time-out). `messages` is every message of the match so far.
  static Judgement CheckShot(Pool_GameManager& gm, const std::vector<std::string>& messages);

  struct TurnChange {
    Judgement judgement;
    std::string foulMessage;    // empty: none to show
    bool passed = false;        // the other side shoots next
    bool personInHand = false;  // the person takes the cue ball in hand
  };
  // Judges the shot, then passes or keeps the turn and clears the per-shot state.
  static TurnChange EndTurn(Pool_GameManager& gm, const std::vector<std::string>& messages);

  // The foul texts of a wrong first contact, by who shoots.
  static std::string Named(const Pool_GameManager& gm, std::string_view youText);
  // Aim target n is wrong for the shooter (groups assigned and not its group; or open table and an early eight).
  static bool IsWrongTarget(const Pool_GameManager& gm, int n);
};
