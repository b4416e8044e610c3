#pragma once
// Keeps the controls of a resizable window in proportion to its size. Every
// position is derived from the layout recorded at INITIALIZE, never from the
// previous resize, so resizing back and forth accumulates no rounding.
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {
class Window;
}

struct ResizeRect {
    std::int32_t XPOS = 0, YPOS = 0, WIDTH = 0, HEIGHT = 0;
};

struct ResizeControl {
    std::int32_t ID = 0;
    std::int32_t TYPE = 0;
    std::uint16_t POSITIONALSTRATEGY = 0;  // low byte horizontal, high byte vertical
    std::uint16_t RESIZESTRATEGY = 0;      // 1 fixed width, 2 fixed height
    ResizeRect POS;
};

class WINDOWRESIZETYPE {
public:
    enum : int { ResizeStrategy = 1, SpreadStrategy = 2 };

    void INITIALIZE(rt::Window& window, int appstrategy);
    void RESIZE();
    void DESTROY();

    ResizeRect ORIGWIN;
    ResizeRect PREVIOUSWIN;
    std::unique_ptr<std::vector<ResizeControl>> CONTROLQUEUE;

private:
    rt::Window* window_ = nullptr;
};
