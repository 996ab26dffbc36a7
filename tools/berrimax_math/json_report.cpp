/*
 * Turns a finished MathReport into one JSON object without computing new mathematics beyond a few
 * products and distances. JsonReport writes the settings, then one entry per slot mode through
 * ModeJson, then the race through RaceJson. The small helpers give estimates, fractions and
 * indexed arrays the same shape wherever they appear. Parts that were not run are left out instead
 * of being written as null, so a script should test for the key.
 */
#include "json_report.h"

#include <cmath>

namespace {

using nlohmann::json;

// A simulated figure; a distance that is infinite (nothing seen where something was due)
// is written as null, since JSON has no infinity.
json EstimateJson(const SlotMathematics::Estimate& e, double exact) {
  const double distance = e.DistanceFrom(exact);
  return {{"value", e.value},
          {"standardError", e.standardError},
          {"distance", std::isfinite(distance) ? json(distance) : json(nullptr)}};
}

// Numerator and denominator keep the exact ratio, which the floating-point `value` may round.
json FractionJson(const RaceMathematics::Fraction& f) {
  return {{"numerator", f.numerator}, {"denominator", f.denominator}, {"value", f.Value()}};
}

// Turns an array into an object by naming each index. Starting from an explicit object makes an
// empty array come out as {} and not null. Names must differ, since a repeated one would overwrite
// the earlier value.
template <typename Values, typename Key>
json Keyed(const Values& values, Key key) {
  json out = json::object();
  for (std::size_t i = 0; i < values.size(); ++i) out[std::string(key(i))] = values[i];
  return out;
}

// The index is cast straight to the enum, so the arrays passed with this key must be laid out in
// the order of SlotLineType's values. BonusKeyAt asks the same of LineEvaluation::Bonus.
std::string_view LineKey(std::size_t line) { return LineEvaluation::LineTypeName(static_cast<SlotLineType>(line)); }
std::string_view BonusKeyAt(std::size_t bonus) { return BonusKey(static_cast<LineEvaluation::Bonus>(bonus)); }

json FiguresJson(const SlotMathematics::SpinFigures& f) {
  return {{"expectedWinInBets", f.expectedWinInBets},
          {"coinsPerStakeUnit", f.coinsPerStakeUnit},
          {"hitFrequency", f.hitFrequency},
          {"winFrequency", f.winFrequency},
          {"matchCountProbability", f.matchCountProbability},
          {"lineShare", Keyed(f.lineShare, LineKey)},
          {"bonusShare", Keyed(f.bonusShare, BonusKeyAt)},
          {"variance", f.variance},
          {"standardDeviation", f.standardDeviation},
          {"largestWinInBets", f.largestWinInBets},
          {"largestWinProbability", f.largestWinProbability}};
}

// The unscaled counts, under the same line and bonus names as FiguresJson, so a script can set a
// share beside the sum for the same key.
json CountsJson(const SlotMathematics::SpinCounts& c) {
  return {{"boards", c.boards},
          {"boardsByMatchCount", c.boardsByMatchCount},
          {"linePaySum", Keyed(c.linePaySum, LineKey)},
          {"bonusSum", Keyed(c.bonusSum, BonusKeyAt)},
          {"boardsByWin", c.boardsByWin}};
}

// Pairs each simulated figure with the exact one at the same index. The loops run over the sizes
// in `s`, so the arrays in `f` must be at least as long, and both must come from the same mode for
// the distances to mean anything.
json SimulationJson(const SlotMathematics::SpinEstimates& s, const SlotMathematics::SpinFigures& f) {
  json matchCounts = json::array();
  for (std::size_t k = 0; k < s.matchCountProbability.size(); ++k)
    matchCounts.push_back(EstimateJson(s.matchCountProbability[k], f.matchCountProbability[k]));
  json lines = json::object();
  for (std::size_t i = 0; i < s.lineShare.size(); ++i)
    lines[std::string(LineKey(i))] = EstimateJson(s.lineShare[i], f.lineShare[i]);
  json bonuses = json::object();
  for (std::size_t i = 0; i < s.bonusShare.size(); ++i)
    bonuses[std::string(BonusKeyAt(i))] = EstimateJson(s.bonusShare[i], f.bonusShare[i]);
  return {{"spins", s.spins},
          {"expectedWinInBets", EstimateJson(s.expectedWinInBets, f.expectedWinInBets)},
          {"coinsPerStakeUnit", EstimateJson(s.coinsPerStakeUnit, f.coinsPerStakeUnit)},
          {"hitFrequency", EstimateJson(s.hitFrequency, f.hitFrequency)},
          {"winFrequency", EstimateJson(s.winFrequency, f.winFrequency)},
          {"matchCountProbability", matchCounts},
          {"lineShare", lines},
          {"bonusShare", bonuses},
          {"variance", EstimateJson(s.variance, f.variance)},
          {"standardDeviation", EstimateJson(s.standardDeviation, f.standardDeviation)},
          {"largestWinProbability", EstimateJson(s.largestWinProbability, f.largestWinProbability)}};
}

json ModeJson(const ModeReport& m) {
  json out = {{"mode", LineEvaluation::GameTypeName(m.mode)},
              {"symbols", m.figures.symbols},
              {"stakeUnit", m.mode == SlotGameType::NORMAL ? "coin" : "coupon"},
              {"stakeUnitInCoins", SlotMathematics::StakeUnitInCoins(m.mode)},
              {"exact", FiguresJson(m.figures)},
              {"counts", CountsJson(m.counts)}};
  // The condition asks whether the count was made and the dereference reads its result, so a
  // disagreement is still written, as false.
  if (m.bEnumerationAgrees) out["enumerationAgrees"] = *m.bEnumerationAgrees;
  // The mode's own exact figures are the reference for its simulation.
  if (m.simulation) out["simulation"] = SimulationJson(*m.simulation, m.figures);
  return out;
}

// Win, draw and lose are the same fractions for each card, all out of `faces`; survival and the
// pot multiplier are what change from card to card.
json RaceJson(const RaceMathematics::RaceFigures& race) {
  const auto& card = race.card;
  json cards = json::array();
  // Cards are numbered from 1 in the output but indexed from 0 in the arrays.
  for (int k = 0; k < RaceMathematics::kCardCount; ++k)
    cards.push_back(
        {{"card", k + 1},
         {"win", FractionJson({static_cast<std::uint64_t>(card.win), static_cast<std::uint64_t>(card.faces)})},
         {"draw", FractionJson({static_cast<std::uint64_t>(card.draw), static_cast<std::uint64_t>(card.faces)})},
         {"lose", FractionJson({static_cast<std::uint64_t>(card.lose), static_cast<std::uint64_t>(card.faces)})},
         {"survival", FractionJson(race.survival[static_cast<std::size_t>(k)])},
         {"potMultiplier", FractionJson(race.potMultiplier[static_cast<std::size_t>(k)])}});
  json stakes = json::array();
  for (int stake : kLadderStakes) {
    const int prize = RaceMathematics::CouponPrize(stake);
    // The expected coupons are the prize times a per-prize fraction: a prize of 10 and a fraction
    // of 1/4 would give 2.5. They are averages and need not be whole.
    stakes.push_back({{"stake", stake},
                      {"prize", prize},
                      {"expectedVipCoupons", prize * race.vipCouponsPerPrize.Value()},
                      {"expectedVvipCoupons", prize * race.vvipCouponsPerPrize.Value()}});
  }
  return {{"faces", card.faces},
          {"pivotFace", RaceMathematics::kPivotFace},
          {"betterGuess", card.bEitherGuess ? "either" : (card.bGuessUp ? "Up" : "Down")},
          {"cards", cards},
          {"vipCouponsPerPrize", FractionJson(race.vipCouponsPerPrize)},
          {"vvipCouponsPerPrize", FractionJson(race.vvipCouponsPerPrize)},
          {"stakes", stakes}};
}

}  // namespace

nlohmann::json JsonReport(const MathReport& report) {
  const MathSettings& s = report.settings;
  // The library reads a braced list as an object when every element is a pair starting with a
  // string, so the nesting of braces decides the shape. Keys are printed in alphabetical order,
  // whatever the order here.
  json out = {
      {"settings",
       {{"slot", {{"normalSymbols", s.normalSymbols}, {"vipSymbols", s.vipSymbols}, {"vvipSymbols", s.vvipSymbols}}},
        {"race", {{"cardFaces", s.cardFaces}}},
        {"files", s.files}}}};
  json modes = json::array();
  for (const ModeReport& m : report.modes) modes.push_back(ModeJson(m));
  out["modes"] = modes;
  out["race"] = RaceJson(report.race);
  // The run's parameters are common to all modes and stand here once; the simulated figures are
  // inside each mode.
  if (report.simulation)
    out["simulation"] = {{"spinsPerMode", report.simulation->spins},
                         {"seed", report.simulation->seed},
                         {"threads", report.simulation->threads},
                         {"seconds", report.simulation->seconds}};
  return out;
}
