'use strict';
// The charts of the experiments page, drawn as SVG: the histogram of a
// setting's runs beside the runs its exact law expects, the sweep chart, and
// the Map of the generations a run needs on average with no limit.
const ExperimentCharts = (() => {
  const tr = (text, count) => Texts.tr('ExperimentCharts', text, count);
  const escape = (text) => String(text).replace(/[&<>"]/g, (c) => `&#${c.charCodeAt(0)};`);

  // 1, 2 or 5 times a power of ten: the step of about `ticks` ticks over span.
  function axisStep(span, ticks) {
    const raw = Math.max(span / ticks, 1e-9);
    const power = 10 ** Math.floor(Math.log10(raw));
    for (const factor of [1, 2, 5]) if (factor * power >= raw) return factor * power;
    return 10 * power;
  }

  // The chart's size and margins, with room under it for the legend.
  function frame(svg) {
    const width = Math.max(svg.clientWidth, 280), height = Math.max(svg.clientHeight, 200);
    const legendHeight = width < 600 ? 50 : 22;
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    return { width, height, left: 62, right: 58, top: 34, bottom: 46 + legendHeight, legendHeight };
  }

  function scale(from, to, start, end) {
    const span = to - from || 1;
    return (v) => start + ((v - from) / span) * (end - start);
  }

  // A title too long for the chart is squeezed to its width.
  function titleFit(f, title) {
    const room = f.width - 16;
    return title.length * 7.2 > room ? `textLength="${room}" lengthAdjust="spacingAndGlyphs"` : '';
  }

  function text(x, y, content, anchor = 'middle', cls = 'tick', extra = '') {
    return `<text class="${cls}" x="${x.toFixed(1)}" y="${y.toFixed(1)}" text-anchor="${anchor}" ${extra}>${escape(content)}</text>`;
  }

  // The keys of the lines and bars, in a row under the chart that wraps
  // where the chart is narrow.
  function legend(items, f) {
    const parts = [];
    let x = f.left, row = 0;
    for (const [cls, label] of items) {
      const width = 30 + label.length * 6.2;
      if (x + width > f.width - 10 && x > f.left) { x = f.left; row += 1; }
      const y = f.height - f.legendHeight + 12 + row * 15;
      parts.push(`<line class="${cls}" x1="${x}" x2="${x + 18}" y1="${y - 4}" y2="${y - 4}"/>${text(x + 22, y, label, 'start', 'legend')}`);
      x += width;
    }
    return parts.join('');
  }

  function yAxis(parts, f, top, bottom, left, right, y, highest, title, side = 'left') {
    const step = axisStep(highest, 5);
    for (let v = 0; v <= highest + 1e-9; v += step) {
      if (side === 'left') {
        parts.push(`<line class="grid" x1="${left}" x2="${right}" y1="${y(v)}" y2="${y(v)}"/>`);
        parts.push(text(left - 5, y(v) + 4, Texts.number(Math.round(v)), 'end'));
      } else {
        parts.push(text(right + 5, y(v) + 4, Texts.number(Math.round(v)), 'start'));
      }
    }
    const x = side === 'left' ? 14 : f.width - 8;
    parts.push(text(x, (top + bottom) / 2, title, 'middle', 'axis-title',
      `transform="rotate(-90 ${x} ${(top + bottom) / 2})"`));
  }

  // setting: { histogram, max_generations, ... }; expected: the law's counts
  // per bin and at the limit, or nothing while it is computed.
  function histogram(svg, title, setting, expected) {
    const f = frame(svg);
    const h = setting ? setting.histogram : null;
    const parts = [text(f.width / 2, 18, title, 'middle', 'title', titleFit(f, title))];
    if (!h) {
      parts.push(text(f.width / 2, f.height / 2, tr('No runs done'), 'middle', 'note'));
      svg.innerHTML = parts.join('');
      return;
    }
    const anyReached = h.counts.length > 0;
    const first = anyReached ? h.first : h.limit;
    const end = anyReached ? h.first + h.counts.length * h.width : first;
    const span = Math.max(end - first, 1);
    const bar = Math.max(h.width, span / 30);
    const stoppedLeft = end + Math.max(h.width, span / 8);
    const stoppedRight = stoppedLeft + bar;
    let tallest = Math.max(h.stopped, 1, ...h.counts);
    if (expected) tallest = Math.max(tallest, expected.stopped, ...expected.counts);
    const plotRight = f.width - 20;
    const x = scale(first, stoppedRight + span / 12, f.left, plotRight);
    const y = scale(0, tallest * 1.05, f.height - f.bottom, f.top);
    yAxis(parts, f, f.top, f.height - f.bottom, f.left, plotRight, y, tallest * 1.05, tr('Runs'));
    h.counts.forEach((count, bin) => {
      const from = h.first + bin * h.width;
      parts.push(`<rect class="bar" x="${x(from)}" y="${y(count)}" width="${Math.max(x(from + h.width) - x(from), 1)}" height="${y(0) - y(count)}"/>`);
    });
    parts.push(`<rect class="limit-bar" x="${x(stoppedLeft)}" y="${y(h.stopped)}" width="${x(stoppedRight) - x(stoppedLeft)}" height="${y(0) - y(h.stopped)}"/>`);
    const stoppedLabel = Texts.arg(tr('stopped at %1'), Texts.number(h.limit));
    const stoppedAt = x((stoppedLeft + stoppedRight) / 2);
    if (anyReached) {
      const step = axisStep(end - first, f.width < 600 ? 4 : 8);
      for (let tick = Math.ceil(first / step) * step; tick <= end; tick += step) {
        // No tick under the stopped runs' label.
        if (stoppedAt - x(tick) > stoppedLabel.length * 3.3 + 14) parts.push(text(x(tick), y(0) + 16, Texts.number(tick)));
      }
    }
    parts.push(text(stoppedAt, y(0) + 16, stoppedLabel));
    parts.push(text((f.left + plotRight) / 2, f.height - f.legendHeight - 12, tr('Generations'), 'middle', 'axis-title'));
    if (expected) {
      const points = [];
      expected.counts.forEach((count, bin) => {
        const from = h.first + bin * h.width;
        points.push(`${x(from)},${y(count)}`, `${x(from + h.width)},${y(count)}`);
      });
      if (points.length) parts.push(`<polyline class="law" points="${points.join(' ')}"/>`);
      parts.push(`<line class="law" x1="${x(stoppedLeft)}" x2="${x(stoppedRight)}" y1="${y(expected.stopped)}" y2="${y(expected.stopped)}"/>`);
    }
    const items = [['bar-key', tr('Reached the phrase')], ['limit-key', tr('Stopped at the limit of %n generations', h.limit)]];
    if (expected) items.push(['law', tr('Exact law')]);
    parts.push(legend(items, f));
    svg.innerHTML = parts.join('');
  }

  const reachedByMost = (s) => s.runs > 0 && 2 * s.reached >= s.runs;

  // points: the settings' summaries with their swept value; curve: the law
  // along the sweep, or nothing yet.
  function sweep(svg, sweptName, limit, points, curve) {
    const f = frame(svg);
    const sweepTitle = tr('Median generations needed, with the 10 % to 90 % band');
    const parts = [text(f.width / 2, 18, sweepTitle, 'middle', 'title', titleFit(f, sweepTitle))];
    const values = points.map((p) => p.value);
    const low = Math.min(...values), high = Math.max(...values);
    const x = scale(low, high === low ? low + 1 : high, f.left, f.width - f.right);
    const top = limit * 1.05;
    const y = scale(0, top, f.height - f.bottom, f.top);
    const share = scale(0, 105, f.height - f.bottom, f.top);
    yAxis(parts, f, f.top, f.height - f.bottom, f.left, f.width - f.right, y, top, tr('Generations'));
    yAxis(parts, f, f.top, f.height - f.bottom, f.left, f.width - f.right, share, 105, tr('Reached the phrase (%)'), 'right');
    const step = axisStep(high - low || 1, 8);
    for (let tick = Math.ceil(low / step) * step; tick <= high; tick += step) parts.push(text(x(tick), y(0) + 16, Texts.number(tick)));
    parts.push(text((f.left + f.width - f.right) / 2, f.height - f.legendHeight - 12, sweptName, 'middle', 'axis-title'));
    parts.push(`<line class="limit-line" x1="${f.left}" x2="${f.width - f.right}" y1="${y(limit)}" y2="${y(limit)}"/>`);
    // The median and band in pieces over neighbouring settings that most runs reached.
    let piece = [];
    const pieces = [piece];
    for (const p of points) {
      if (!reachedByMost(p.summary)) {
        if (piece.length) pieces.push(piece = []);
        if (p.summary.reached > 0) parts.push(`<circle class="unsure" cx="${x(p.value)}" cy="${y(p.summary.median)}" r="3"/>`);
        continue;
      }
      piece.push(p);
    }
    for (const run of pieces.filter((r) => r.length)) {
      const upper = run.map((p) => `${x(p.value)},${y(p.summary.percentile_90)}`);
      const lower = run.slice().reverse().map((p) => `${x(p.value)},${y(p.summary.percentile_10)}`);
      parts.push(`<polygon class="band" points="${upper.concat(lower).join(' ')}"/>`);
      parts.push(`<polyline class="median" points="${run.map((p) => `${x(p.value)},${y(p.summary.median)}`).join(' ')}"/>`);
      for (const p of run) parts.push(`<circle class="median-dot" cx="${x(p.value)}" cy="${y(p.summary.median)}" r="2.5"/>`);
    }
    parts.push(`<polyline class="share" points="${points.map((p) => `${x(p.value)},${share(100 * p.summary.reached / p.summary.runs)}`).join(' ')}"/>`);
    if (curve && curve.length) {
      let lawPiece = [];
      const lawPieces = [lawPiece];
      for (const point of curve) {
        if (point.law.reached_share < 0.5) { if (lawPiece.length) lawPieces.push(lawPiece = []); continue; }
        lawPiece.push(`${x(point.value)},${y(point.law.median)}`);
      }
      for (const run of lawPieces.filter((r) => r.length)) parts.push(`<polyline class="law" points="${run.join(' ')}"/>`);
      parts.push(`<polyline class="law-share" points="${curve.map((p) => `${x(p.value)},${share(100 * p.law.reached_share)}`).join(' ')}"/>`);
    }
    const items = [['median', tr('Median')], ['band-key', tr('10 % to 90 %')], ['share', tr('Reached (%)')],
      ['limit-line', tr('Generation limit')]];
    if (curve) items.push(['law', tr('Exact law')]);
    parts.push(legend(items, f));
    svg.innerHTML = parts.join('');
  }

  // Light yellow through orange and red to a dark plum, over 10 to 10^8
  // generations; grey beyond.
  function mapColour(expected) {
    const power = Math.log10(expected);
    if (!(power < 8)) return '#a8a8a8';
    const t = Math.min(Math.max((power - 1) / 7, 0), 1);
    const stops = [[255, 250, 200], [253, 200, 90], [238, 120, 40], [170, 40, 50], [60, 15, 70]];
    const at = t * (stops.length - 1);
    const low = Math.min(Math.floor(at), stops.length - 2);
    const f = at - low;
    const rgb = stops[low].map((c, i) => Math.round(c + f * (stops[low + 1][i] - c)));
    return `rgb(${rgb.join(',')})`;
  }

  function powerOfTen(exponent) {
    if (exponent <= 3) return Texts.number(10 ** exponent);
    return `10${String(exponent).replace(/\d/g, (d) => '⁰¹²³⁴⁵⁶⁷⁸⁹'[d])}`;
  }

  // map: { percents, offspring, expected, fastest }; current: the settings.
  function lawMap(svg, map, current) {
    const tr = (text) => Texts.tr('LawMap', text);
    const f = frame(svg);
    f.right = 120;
    const mapTitle = tr('Generations a run needs on average with no limit');
    const parts = [text(f.width / 2, 18, mapTitle, 'middle', 'title', titleFit(f, mapTitle))];
    if (!map) {
      parts.push(text(f.width / 2, f.height / 2, tr('Computing the map…'), 'middle', 'note'));
      svg.innerHTML = parts.join('');
      return;
    }
    const logs = map.offspring.map(Math.log10);
    const gap = logs.length > 1 ? (logs[1] - logs[0]) / 2 : 0.5;
    const x = scale(logs[0] - gap, logs[logs.length - 1] + gap, f.left, f.width - f.right);
    const y = scale(0.5, 100.5, f.top, f.height - f.bottom);
    const edges = logs.map((l, i) => [i === 0 ? l - gap : (logs[i - 1] + l) / 2, i === logs.length - 1 ? l + gap : (l + logs[i + 1]) / 2]);
    map.percents.forEach((percent, row) => {
      edges.forEach(([from, to], column) => {
        const value = map.expected[row * map.offspring.length + column];
        parts.push(`<rect x="${x(from).toFixed(1)}" y="${y(percent - 0.5).toFixed(1)}" width="${(x(to) - x(from) + 0.6).toFixed(1)}" height="${(y(percent + 0.5) - y(percent - 0.5) + 0.6).toFixed(1)}" fill="${mapColour(value)}"/>`);
      });
    });
    for (const percent of [1, 20, 40, 60, 80, 100]) parts.push(text(f.left - 5, y(percent) + 4, Texts.number(percent), 'end'));
    for (const exponent of [0, 1, 2, 3, 4]) parts.push(text(x(exponent), f.height - f.bottom + 16, powerOfTen(exponent)));
    parts.push(text((f.left + f.width - f.right) / 2, f.height - f.legendHeight - 12, tr('Offspring'), 'middle', 'axis-title'));
    parts.push(text(14, (f.top + f.height - f.bottom) / 2, tr('% Mutations'), 'middle', 'axis-title',
      `transform="rotate(-90 14 ${(f.top + f.height - f.bottom) / 2})"`));
    map.fastest.forEach((fastest, column) => {
      const cx = x(logs[column]);
      parts.push(`<line class="fastest" x1="${cx}" x2="${cx}" y1="${y(fastest.lowest_percent)}" y2="${y(fastest.highest_percent) + 0.01}"/>`);
    });
    if (current) {
      parts.push(`<circle class="current" cx="${x(Math.log10(current.offspring_count))}" cy="${y(current.mutation_percent)}" r="6"/>`);
    }
    const scaleLeft = f.width - f.right + 14, scaleTop = f.top + 10, scaleHeight = f.height - f.top - f.bottom - 40;
    for (let step = 0; step < 60; ++step) {
      const t = (step + 0.5) / 60;
      parts.push(`<rect x="${scaleLeft}" y="${(scaleTop + scaleHeight - (step + 1) * scaleHeight / 60).toFixed(1)}" width="14" height="${(scaleHeight / 60 + 0.6).toFixed(1)}" fill="${mapColour(10 ** (1 + t * 7))}"/>`);
    }
    for (let exponent = 1; exponent <= 8; ++exponent) {
      parts.push(text(scaleLeft + 18, scaleTop + scaleHeight - ((exponent - 1) / 7) * scaleHeight + 4, powerOfTen(exponent), 'start'));
    }
    parts.push(`<rect x="${scaleLeft}" y="${scaleTop - 16}" width="14" height="12" fill="#a8a8a8"/>`);
    parts.push(text(scaleLeft + 18, scaleTop - 6, Texts.arg(tr('%1 and more'), powerOfTen(8)), 'start'));
    parts.push(legend([['fastest', tr('Fastest rate for each offspring count')], ['current-key', tr('Current setting')]], f));
    svg.innerHTML = parts.join('');
  }

  return { histogram, sweep, lawMap, powerOfTen };
})();
