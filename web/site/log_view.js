'use strict';
// A log of lines, drawn virtually: it holds every line (up to the million
// offspring lines of a Step) but puts into the page only the lines in view,
// once per frame. From a clear on, and until the reader scrolls away from
// the end, it follows the newest line; scrolled back to the end, it follows
// again.
class LogView {
  constructor(element) {
    this.element = element;
    this.spacer = document.createElement('div');
    this.spacer.className = 'log-spacer';
    this.shown = document.createElement('pre');
    this.shown.className = 'log-lines';
    this.spacer.append(this.shown);
    element.append(this.spacer);
    this.lines = [];
    this.followsEnd = true;
    this.drawPending = false;
    this.lineHeight = 0;
    this.programScroll = false;
    element.addEventListener('scroll', () => this.scrolled());
    new ResizeObserver(() => this.scheduleDraw()).observe(element);
  }

  get length() {
    return this.lines.length;
  }

  text() {
    return this.lines.join('\n');
  }

  clear() {
    this.lines = [];
    this.followsEnd = true;
    this.scheduleDraw();
  }

  append(line) {
    this.lines.push(line);
    this.scheduleDraw();
  }

  scheduleDraw() {
    if (this.drawPending) return;
    this.drawPending = true;
    requestAnimationFrame(() => this.draw());
  }

  // Draws now; the page calls this before it hands the browser a turn.
  draw() {
    this.drawPending = false;
    if (!this.lineHeight) this.lineHeight = this.measureLine();
    const height = this.lineHeight;
    this.spacer.style.height = `${this.lines.length * height}px`;
    if (this.followsEnd) {
      this.programScroll = true;
      this.element.scrollTop = this.element.scrollHeight;
    }
    const first = Math.max(0, Math.floor(this.element.scrollTop / height) - 2);
    const count = Math.ceil(this.element.clientHeight / height) + 4;
    this.shown.style.transform = `translateY(${first * height}px)`;
    this.shown.textContent = this.lines.slice(first, first + count).join('\n');
  }

  measureLine() {
    this.shown.textContent = 'X';
    return this.shown.getBoundingClientRect().height || 16;
  }

  scrolled() {
    if (this.programScroll) {
      this.programScroll = false;
    } else {
      const end = this.element.scrollHeight - this.element.clientHeight;
      this.followsEnd = this.element.scrollTop >= end - this.lineHeight / 2;
    }
    this.scheduleDraw();
  }
}
