// The Plus editor's undo and redo: steps of parameter edits, each step the
// values before and after of the parameters it changed. A drag, a typed
// value, a reset, a wheel notch or an A/B switch is one step.
//
// Threads: UI thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

class EditHistory {
 public:
  static constexpr size_t kSteps = 100;  // kept; the oldest go first

  struct Edit {
    int index;
    float before, after;
  };
  using Step = std::vector<Edit>;

  // Opens a step; edits until end() join it. Steps do not nest: a second
  // begin while one is open only counts.
  void begin() { ++open; }
  // Records an edit: into the open step (a parameter edited twice keeps its
  // first value before), else as a step of its own.
  void add(int index, float before, float after) {
    if (open == 0) {
      begin();
      add(index, before, after);
      end();
      return;
    }
    for (Edit& e : building)
      if (e.index == index) {
        e.after = after;
        return;
      }
    building.push_back(Edit{index, before, after});
  }
  // Closes the step; one that changed nothing is dropped. A new step clears
  // what could be redone.
  void end() {
    if (open == 0 || --open > 0) return;
    Step step;
    for (const Edit& e : building)
      if (e.before != e.after) step.push_back(e);
    building.clear();
    if (step.empty()) return;
    undone.clear();
    done.push_back(step);
    if (done.size() > kSteps) done.pop_front();
  }

  bool canUndo() const { return !done.empty(); }
  bool canRedo() const { return !undone.empty(); }
  // The step to take back (apply its values before, last edit first); it
  // moves to the redo side. Empty when there is none.
  Step undo() { return move(done, undone); }
  // The step to do again (apply its values after).
  Step redo() { return move(undone, done); }
  void clear() {
    done.clear();
    undone.clear();
  }

 private:
  static Step move(std::deque<Step>& from, std::deque<Step>& to) {
    if (from.empty()) return Step();
    Step step = from.back();
    from.pop_back();
    to.push_back(step);
    return step;
  }

  std::deque<Step> done, undone;
  Step building;
  int open = 0;
};
