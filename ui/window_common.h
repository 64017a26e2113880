#pragma once
// The behaviours every window repeats, each written once. Each behaviour has its own header;
// this one gathers them.
