// Marks something that holds the runner invulnerable while it lasts (a shield, a turbo). It has no
// operations: the runner only needs to tell one source from another.
#pragma once

class IGodBlocker {
  public:
    virtual ~IGodBlocker() = default;

  protected:
    IGodBlocker() = default;
    IGodBlocker(const IGodBlocker&) = default;
    IGodBlocker& operator=(const IGodBlocker&) = default;
};
