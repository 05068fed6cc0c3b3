// Where the frames of a send go: exchanged with a controller over the panel's link, or
// appended to an SD-card export file. The item send loops are written once against this.
#pragma once

class TZYRUnit;

class TFrameSink {
 public:
  virtual ~TFrameSink() = default;
  // Exchanges the frame that `unit` has built (up to `attempts` tries) or appends it to the
  // export file as a zero-padded 2048-byte block. True when the frame went through.
  virtual bool Deliver(TZYRUnit& unit, int attempts) = 0;
  // True for the export file: no controller is contacted and no progress is posted.
  virtual bool IsExport() const = 0;
  // The page-sent notification after a frame went over the link; lets the window run.
  virtual void NotifyPageSent() {}
};
