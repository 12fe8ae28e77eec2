#pragma once
// Python text for peers that pin bits through a transcendental step (a power, exp2, a
// cosine): the C library's own functions, called once per element, as the program calls
// them. numpy's ufuncs for these pick vector loops by processor (peer_dispatch.h), so a
// peer written with them agrees with the program on one machine and not on another; these
// give the same bits whatever numpy dispatches. Each takes numbers or arrays and returns
// a numpy scalar or array of its precision: powf(x, y), exp2f(x) in float32, cos64(x) and
// pow64(x, y) in float64.
namespace orvane::test {

inline constexpr const char* kLibmElementwisePython = R"PY(
import ctypes as _ctypes
import numpy as _np
_libm = _ctypes.CDLL('libm.so.6')
def _libm_elementwise(name, ctype, dtype, arity):
    f = getattr(_libm, name)
    f.restype = ctype
    f.argtypes = [ctype] * arity
    each = _np.frompyfunc(f, arity, 1)
    return lambda *args: _np.asarray(each(*(_np.asarray(a, dtype) for a in args)), dtype)[()]
powf = _libm_elementwise('powf', _ctypes.c_float, _np.float32, 2)
exp2f = _libm_elementwise('exp2f', _ctypes.c_float, _np.float32, 1)
pow64 = _libm_elementwise('pow', _ctypes.c_double, _np.float64, 2)
cos64 = _libm_elementwise('cos', _ctypes.c_double, _np.float64, 1)
)PY";

}  // namespace orvane::test
