'use strict';
// The Chart tab: the score of the current fittest (0 to 28) against the
// generation, for the run in progress. It draws at most once a frame and
// only while it is in view; a long run is drawn as the lowest and highest
// score in each column of pixels, so that no change is lost.
class ScoreChart {
  constructor(svg, caption) {
    this.svg = svg;
    this.caption = caption;
    this.scores = [];  // scores[g] is the score after generation g
    this.drawPending = false;
    this.visible = false;
    new ResizeObserver(() => this.scheduleDraw()).observe(svg);
  }

  // Generation 0 begins a new run.
  add(generation, score) {
    if (generation === 0) this.scores = [];
    this.scores[generation] = score;
    this.scheduleDraw();
  }

  show(visible) {
    this.visible = visible;
    this.scheduleDraw();
  }

  scheduleDraw() {
    if (!this.visible || this.drawPending) return;
    this.drawPending = true;
    requestAnimationFrame(() => {
      this.drawPending = false;
      this.draw();
    });
  }

  draw() {
    const width = Math.max(this.svg.clientWidth, 200);
    const height = Math.max(this.svg.clientHeight, 100);
    const left = 34, right = 10, top = 10, bottom = 26;
    const plotWidth = width - left - right, plotHeight = height - top - bottom;
    const last = Math.max(this.scores.length - 1, 1);
    const xStep = niceStep(last / 5);
    const xMax = Math.max(xStep, Math.ceil(last / xStep) * xStep);
    const x = (g) => left + (g / xMax) * plotWidth;
    const y = (s) => top + plotHeight - (s / 28) * plotHeight;
    const parts = [`<rect class="plot" x="${left}" y="${top}" width="${plotWidth}" height="${plotHeight}"/>`];
    for (let s = 0; s <= 28; s += 7) {
      parts.push(`<line class="grid" x1="${left}" x2="${left + plotWidth}" y1="${y(s)}" y2="${y(s)}"/>`,
        `<text class="tick" x="${left - 4}" y="${y(s) + 4}" text-anchor="end">${Texts.number(s)}</text>`);
    }
    for (let g = 0; g <= xMax; g += xStep) {
      parts.push(`<text class="tick" x="${x(g)}" y="${top + plotHeight + 16}" text-anchor="middle">${Texts.number(g)}</text>`);
    }
    const points = this.columnPoints(x, y, plotWidth);
    if (points.length) parts.push(`<polyline class="score" points="${points.join(' ')}"/>`);
    this.svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    this.svg.innerHTML = parts.join('');
    this.caption.textContent = this.describe();
  }

  // Points of the line, the lowest and highest score of each pixel column.
  columnPoints(x, y, plotWidth) {
    const scores = this.scores;
    const points = [];
    const perColumn = Math.max(1, Math.floor(scores.length / plotWidth));
    for (let g = 0; g < scores.length; g += perColumn) {
      let low = Infinity, high = -Infinity;
      for (let k = g; k < Math.min(g + perColumn, scores.length); ++k) {
        if (scores[k] === undefined) continue;
        low = Math.min(low, scores[k]);
        high = Math.max(high, scores[k]);
      }
      if (low === Infinity) continue;
      points.push(`${x(g).toFixed(1)},${y(low).toFixed(1)}`);
      if (high !== low) points.push(`${x(g).toFixed(1)},${y(high).toFixed(1)}`);
    }
    return points;
  }

  describe() {
    const last = this.scores.length - 1;
    if (last < 0) return Texts.tr('ScoreChart', 'Score of the current fittest by generation: no run yet');
    return Texts.arg(Texts.tr('ScoreChart', 'Score of the current fittest by generation: %1 of 28 after generation %2'),
      Texts.number(this.scores[last]), Texts.number(last));
  }
}

// 1, 2 or 5 times a power of ten, at least value.
function niceStep(value) {
  if (value <= 1) return 1;
  const power = 10 ** Math.floor(Math.log10(value));
  for (const factor of [1, 2, 5, 10]) if (factor * power >= value) return factor * power;
  return 10 * power;
}
