/*
 * Writes a finished MathReport to a stream as aligned plain-text tables. PrintTextReport prints
 * the settings and the simulation run, then one PrintMode section per mode and a closing PrintRace
 * section. Number, Distance and Reduced turn values into strings first, so that Format can pad the
 * columns as text. Apart from a percentage, the card ratios and the coupon products, the figures
 * come ready from the report.
 */
#include "text_report.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <numeric>
#include <string>

namespace {

// The attribute makes the compiler check the arguments against the format string; the definition
// below cannot carry it itself.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // A result longer than 255 characters is cut to fit and still null-terminated, so keep the text
  // of a single call short.
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Six significant digits: probabilities from 1 down to one in billions read alike.
std::string Number(double value) { return Format("%.6g", value); }

// The sign is kept for positive values too: 1.5 prints as "+1.50".
std::string Distance(double distance) {
  if (std::isinf(distance)) return distance > 0 ? "+inf" : "-inf";
  return Format("%+.2f", distance);
}

// Divides both parts by their greatest common divisor: 6/8 has 2 and becomes "3/4", and 0/5 has 5
// and becomes "0/1".
std::string Reduced(const RaceMathematics::Fraction& f) {
  const std::uint64_t d = std::gcd(f.numerator, f.denominator);
  // The divisor is 0 only when both parts are 0; returning here avoids dividing by it.
  if (d == 0) return "0";
  return std::to_string(f.numerator / d) + "/" + std::to_string(f.denominator / d);
}

// One figure: its exact value and, after a simulation, the simulated one beside it.
void Row(std::ostream& out, const std::string& label, double exact, const SlotMathematics::Estimate* simulated) {
  // Null selects the two-column layout. The widths in both layouts must match the header lines in
  // PrintMode, or the columns drift apart.
  if (!simulated) {
    out << Format("  %-34s %s\n", label.c_str(), Number(exact).c_str());
    return;
  }
  out << Format("  %-34s %-14s %-14s %-12s %s\n", label.c_str(), Number(exact).c_str(),
                Number(simulated->value).c_str(), Number(simulated->standardError).c_str(),
                Distance(simulated->DistanceFrom(exact)).c_str());
}

void PrintMode(const ModeReport& m, std::ostream& out) {
  const auto& f = m.figures;
  const std::string unit = m.mode == SlotGameType::NORMAL ? "coin" : "coupon";
  // GameTypeName is copied into a std::string because %s needs a terminated string, and the board
  // count is cast because the type behind uint64_t differs between platforms.
  out << Format("%s mode: %d symbols, %llu equally likely boards",
                std::string(LineEvaluation::GameTypeName(m.mode)).c_str(), f.symbols,
                static_cast<unsigned long long>(m.counts.boards));
  if (m.mode != SlotGameType::NORMAL)
    out << Format("; a coupon staked bets %d coins", SlotMathematics::StakeUnitInCoins(m.mode));
  out << '\n';
  out << Format("  expected win %.6f bets a spin: %.6f coins per %s staked", f.expectedWinInBets, f.coinsPerStakeUnit,
                unit.c_str());
  // Given for NORMAL only, where the stake is itself in coins: an expected win of 0.95 bets prints
  // as 95.0000 %.
  if (m.mode == SlotGameType::NORMAL) out << Format(" (return to player %.4f %%)", 100 * f.expectedWinInBets);
  out << '\n';
  // An empty optional means the boards were not enumerated, and then neither line appears.
  if (m.bEnumerationAgrees)
    out << (*m.bEnumerationAgrees ? "  counting every board one by one agrees exactly\n"
                                  : "  COUNTING EVERY BOARD ONE BY ONE DISAGREES\n");
  out << '\n';

  // Null without a simulation. The rows below pass either the matching field of s or null, so this
  // one pointer settles the layout of the whole table and must agree with the header chosen next.
  const SlotMathematics::SpinEstimates* s = m.simulation ? &*m.simulation : nullptr;
  if (s)
    out << Format("  %-34s %-14s %-14s %-12s %s\n", "figure", "exact", "simulated", "std error",
                  "distance (std errors)");
  else
    out << Format("  %-34s %s\n", "figure", "exact");
  Row(out, "expected win (bets)", f.expectedWinInBets, s ? &s->expectedWinInBets : nullptr);
  Row(out, "coins per " + unit + " staked", f.coinsPerStakeUnit, s ? &s->coinsPerStakeUnit : nullptr);
  Row(out, "hit frequency (a line matches)", f.hitFrequency, s ? &s->hitFrequency : nullptr);
  Row(out, "win frequency (a win above 0)", f.winFrequency, s ? &s->winFrequency : nullptr);
  // The index is itself the number of matched lines, starting at 0; only k == 1 takes the
  // singular, "P(1 line matched)".
  for (std::size_t k = 0; k < f.matchCountProbability.size(); ++k)
    Row(out, Format("P(%zu line%s matched)", k, k == 1 ? "" : "s"), f.matchCountProbability[k],
        s ? &s->matchCountProbability[k] : nullptr);
  // The index is cast back to SlotLineType for its name, so lineShare must be ordered by that
  // enum; bonusShare depends on Bonus in the same way.
  for (std::size_t line = 0; line < f.lineShare.size(); ++line)
    Row(out, "share " + std::string(LineEvaluation::LineTypeName(static_cast<SlotLineType>(line))), f.lineShare[line],
        s ? &s->lineShare[line] : nullptr);
  for (std::size_t bonus = 0; bonus < f.bonusShare.size(); ++bonus)
    Row(out, "share bonus " + std::string(BonusLabel(static_cast<LineEvaluation::Bonus>(bonus))), f.bonusShare[bonus],
        s ? &s->bonusShare[bonus] : nullptr);
  Row(out, "variance (bets^2)", f.variance, s ? &s->variance : nullptr);
  Row(out, "standard deviation (bets)", f.standardDeviation, s ? &s->standardDeviation : nullptr);
  // The win's size goes into the label, as it differs with the mode's figures; the row's value is
  // its probability.
  Row(out, Format("P(largest win, %d bets)", f.largestWinInBets), f.largestWinProbability,
      s ? &s->largestWinProbability : nullptr);
  out << '\n';
}

void PrintRace(const RaceMathematics::RaceFigures& race, std::ostream& out) {
  const auto& card = race.card;
  // bEitherGuess is tested first: when both guesses are equally good, bGuessUp alone would name
  // just one of them.
  out << Format("RACE: %d card faces, face %d draws; the better guess is %s\n", card.faces, RaceMathematics::kPivotFace,
                card.bEitherGuess ? "Up or Down (as good)" : (card.bGuessUp ? "Up" : "Down"));
  out << Format("  every card: WIN %d/%d, DRAW %d/%d, LOSE %d/%d\n\n", card.win, card.faces, card.draw, card.faces,
                card.lose, card.faces);
  out << Format("  %-6s %-8s %-8s %-8s %-26s %s\n", "card", "WIN", "DRAW", "LOSE", "P(no loss so far)",
                "expected pot multiplier");
  // A double, so the divisions below keep their fractions: 6 wins of 13 faces give 0.461538, where
  // integers would give 0.
  const double faces = card.faces;
  // The WIN, DRAW and LOSE columns repeat on each row because the odds are the same for every
  // card; survival and the pot multiplier are what change with k.
  for (int k = 0; k < RaceMathematics::kCardCount; ++k) {
    const auto& alive = race.survival[static_cast<std::size_t>(k)];
    const auto& pot = race.potMultiplier[static_cast<std::size_t>(k)];
    // The last row is the full race; earlier ones describe stopping after card k + 1.
    const std::string when = k + 1 < RaceMathematics::kCardCount ? "holding after it" : "racing all five";
    out << Format("  %-6d %-8s %-8s %-8s %-26s %s (%s)\n", k + 1, Number(card.win / faces).c_str(),
                  Number(card.draw / faces).c_str(), Number(card.lose / faces).c_str(),
                  (Number(alive.Value()) + " = " + Reduced(alive)).c_str(),
                  (Number(pot.Value()) + " = " + Reduced(pot)).c_str(), when.c_str());
  }
  out << Format(
      "\n  racing on to the end earns, per coupon of prize: %s VIP coupons (4th card), %s VVIP coupons "
      "(5th card)\n",
      Number(race.vipCouponsPerPrize.Value()).c_str(), Number(race.vvipCouponsPerPrize.Value()).c_str());
  out << Format("  %-14s %-8s %-22s %s\n", "stake (coins)", "prize", "expected VIP coupons", "expected VVIP coupons");
  // CouponPrize turns the stake into a whole number of coupons, and the per-coupon expectations
  // scale with it: a prize of 4 at 0.5 per coupon would print 2.
  for (int stake : kLadderStakes) {
    const int prize = RaceMathematics::CouponPrize(stake);
    out << Format("  %-14d %-8d %-22s %s\n", stake, prize, Number(prize * race.vipCouponsPerPrize.Value()).c_str(),
                  Number(prize * race.vvipCouponsPerPrize.Value()).c_str());
  }
}

}  // namespace

void PrintTextReport(const MathReport& report, std::ostream& out) {
  const MathSettings& s = report.settings;
  out << "Berrimax slot mathematics\n";
  out << Format("settings: NORMAL %d symbols, VIP %d symbols, VVIP %d symbols, race %d card faces\n", s.normalSymbols,
                s.vipSymbols, s.vvipSymbols, s.cardFaces);
  // With no files listed, the values in the line above are the defaults, and the output says so.
  if (s.files.empty()) out << "  (no settings file found: the built-in defaults)\n";
  for (const std::string& file : s.files) out << "  read from " << file << '\n';
  // The seed is printed with the spin and thread counts, so the output records how its simulated
  // columns were made.
  if (report.simulation)
    out << Format("simulation: %llu spins a mode, seed %llu, %d threads, %.2f s\n",
                  static_cast<unsigned long long>(report.simulation->spins),
                  static_cast<unsigned long long>(report.simulation->seed), report.simulation->threads,
                  report.simulation->seconds);
  out << '\n';
  for (const ModeReport& m : report.modes) PrintMode(m, out);
  PrintRace(report.race, out);
}
