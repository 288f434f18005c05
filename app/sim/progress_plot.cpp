/*
 * Draws a timeline as one SVG string: money on a logarithmic scale, the stage on a linear one, and
 * purchases as marks along the bottom edge. A first pass over the samples finds the ranges, and
 * the x and y mappings built from them place the grid, labels, curves and marks. Elements are
 * appended in drawing order, so later ones lie over earlier ones.
 */
#include "app/sim/progress_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {
namespace {

constexpr double kWidth = 960, kHeight = 480;
constexpr double kLeft = 80, kRight = 60, kTop = 40, kBottom = 70;
// The margins leave a plot area of 820 by 370 for the axis labels and legend to sit around.
constexpr double kPlotW = kWidth - kLeft - kRight, kPlotH = kHeight - kTop - kBottom;

std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

// Covers element text, where the title goes; quotes pass unchanged, so the result is not fit for
// an attribute value.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

// The legend at the end of ProgressSvg repeats these colours by hand, so a change here needs the
// same change there.
const char* MarkColour(PurchaseKind kind) {
  switch (kind) {
    case PurchaseKind::Income:
      return "#d4a017";
    case PurchaseKind::Speed:
      return "#2a9d8f";
    case PurchaseKind::Count:
      return "#7b61ff";
    case PurchaseKind::Cat:
      return "#e76f51";
    case PurchaseKind::Stage:
      return "#222222";
  }
  return "#000";
}

}  // namespace

std::string ProgressSvg(const Timeline& timeline, double hours, const std::string& title) {
  // At least one second, so the division by span in x cannot be by zero.
  const double span = std::max(hours * 3600.0, 1.0);
  // Starting at 10 gives the money axis at least one decade, even with no samples.
  long long top = 10;
  int stages = 1;
  for (const Sample& s : timeline.samples) {
    top = std::max(top, s.money);
    stages = std::max(stages, s.stage);
  }
  stages = std::max(stages, 2);
  // Rounded up to whole decades: a top of 2500 has a logarithm of about 3.4 and gives 4.
  const int decades =
      std::max(1, static_cast<int>(std::ceil(std::log10(static_cast<double>(top)))));
  // Times outside the span are drawn at the nearer edge.
  const auto x = [&](double t) { return kLeft + kPlotW * std::clamp(t / span, 0.0, 1.0); };
  // Money below 1 is drawn as 1, since zero has no logarithm. With 4 decades, 100 lies halfway up,
  // at y 225.
  const auto yMoney = [&](long long m) {
    const double v = std::log10(std::max(1.0, static_cast<double>(m)));
    return kTop + kPlotH * (1.0 - v / decades);
  };
  // Stage 0 would lie on the bottom edge, so stage 1 of 4 is a quarter of the way up, at y 317.5.
  const auto yStage = [&](int stage) {
    return kTop + kPlotH * (1.0 - static_cast<double>(stage) / stages);
  };

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(kWidth) +
                    "\" height=\"" + Num(kHeight) +
                    "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + Num(kLeft) + "\" y=\"22\" font-size=\"15\">" + Escaped(title) + "</text>\n";
  // Money decades on the left, stages on the right, hours along the bottom.
  for (int d = 0; d <= decades; ++d) {
    const double y = kTop + kPlotH * (1.0 - static_cast<double>(d) / decades);
    svg += "<line x1=\"" + Num(kLeft) + "\" y1=\"" + Num(y) + "\" x2=\"" + Num(kLeft + kPlotW) +
           "\" y2=\"" + Num(y) + "\" stroke=\"#e4e4e4\"/>\n";
    svg += "<text x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(y + 4) +
           "\" text-anchor=\"end\" fill=\"#1d4e89\">1e" + std::to_string(d) + "</text>\n";
  }
  for (int s = 1; s <= stages; ++s)
    svg += "<text x=\"" + Num(kLeft + kPlotW + 6) + "\" y=\"" + Num(yStage(s) + 4) +
           "\" fill=\"#c0392b\">" + std::to_string(s) + "</text>\n";
  const int hourTicks = std::max(1, static_cast<int>(std::ceil(hours)));
  // Up to an hour is cut into six parts, so half an hour ticks every 5 minutes. Longer runs use
  // whole hours, with the step growing to limit the labels: 20 hours give 20 / 8 rounded up, a
  // tick every 3 hours.
  const double step = hours <= 1.0 ? span / 6.0 : 3600.0 * std::ceil(hourTicks / 8.0);
  // The tolerance keeps the last tick when repeated addition lands slightly past the span.
  for (double t = 0.0; t <= span + 1e-6; t += step) {
    svg += "<line x1=\"" + Num(x(t)) + "\" y1=\"" + Num(kTop + kPlotH) + "\" x2=\"" + Num(x(t)) +
           "\" y2=\"" + Num(kTop + kPlotH + 5) + "\" stroke=\"#444\"/>\n";
    const std::string label = hours <= 1.0 ? Num(t / 60.0) + " min" : Num(t / 3600.0) + " h";
    svg += "<text x=\"" + Num(x(t)) + "\" y=\"" + Num(kTop + kPlotH + 18) +
           "\" text-anchor=\"middle\">" + label + "</text>\n";
  }
  svg += "<rect x=\"" + Num(kLeft) + "\" y=\"" + Num(kTop) + "\" width=\"" + Num(kPlotW) +
         "\" height=\"" + Num(kPlotH) + "\" fill=\"none\" stroke=\"#444\"/>\n";

  // Both curves share their x values and gather in one pass; the separator is left out before the
  // first point.
  std::string money, stage;
  for (const Sample& s : timeline.samples) {
    money += (money.empty() ? "" : " ") + Num(x(s.time)) + "," + Num(yMoney(s.money));
    stage += (stage.empty() ? "" : " ") + Num(x(s.time)) + "," + Num(yStage(s.stage));
  }
  svg += "<polyline fill=\"none\" stroke=\"#1d4e89\" stroke-width=\"1.5\" points=\"" + money +
         "\"/>\n";
  svg +=
      "<polyline fill=\"none\" stroke=\"#c0392b\" stroke-width=\"2\" points=\"" + stage + "\"/>\n";
  // Each purchase is a short mark under the plot, a stage a taller one.
  for (const Purchase& p : timeline.purchases) {
    const double h = p.kind == PurchaseKind::Stage ? 14 : 7;
    svg += "<line x1=\"" + Num(x(p.time)) + "\" y1=\"" + Num(kTop + kPlotH - h) + "\" x2=\"" +
           Num(x(p.time)) + "\" y2=\"" + Num(kTop + kPlotH) + "\" stroke=\"" + MarkColour(p.kind) +
           "\"/>\n";
  }
  const double ly = kHeight - 18;
  svg += "<text x=\"" + Num(kLeft) + "\" y=\"" + Num(ly) +
         "\"><tspan fill=\"#1d4e89\">money (log, left)</tspan>  <tspan fill=\"#c0392b\">stage "
         "(right)</tspan>  marks: <tspan fill=\"#d4a017\">income</tspan> <tspan "
         "fill=\"#2a9d8f\">speed</tspan> <tspan fill=\"#7b61ff\">count</tspan> <tspan "
         "fill=\"#e76f51\">cat</tspan> <tspan fill=\"#222222\">stage</tspan></text>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace app
