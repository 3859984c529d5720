#!/usr/bin/python3
"""Writes small ONNX models that follow segmora's model contract, for its tests
and its benchmark. No real cell model is available, so these stand in:

  echo         raw labels = channel 0 + 256 * channel 1 (+ 65536 * iterations,
               which only the low 16 bits cut away again); flow errors = the
               first `diameter` values of channel 2 divided by 100. Lets a test
               draw the labels and flow errors it wants into the image.
  check        one object covering the image when every auxiliary input and
               every pixel equals what the model was built to expect, nothing
               otherwise.
  open_*       an echo model whose height and/or width is left open.
  slow         an echo model with a long chain of matrix products behind its
               third output, so that a run can be cancelled while it runs.
  float_labels a model breaking the contract (labels as floats).
  huge_batch   a model whose input tensor could never be allocated.
  bench        an echo model with a U-Net-shaped convolution trunk of realistic
               size behind its third output.

Usage: make_models.py tests OUTDIR
       make_models.py bench OUTDIR SIZE
Run with Debian's /usr/bin/python3 (python3-onnx).
"""
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 13

# What the check model expects; the tests use the same values.
CHECK_HEIGHT, CHECK_WIDTH = 24, 32
CHECK_CHANNELS = (2, -3)
CHECK_DIAMETER = 17
CHECK_CELLPROB = 0.25
CHECK_ITERATIONS = 123


def check_pixel(x, y):
    """Byte values of pixel (x, y) of the check image: different per channel,
    so that swapped channels, rows or columns do not pass."""
    return ((x * 5 + y) % 256, (y * 7 + x * 2) % 256, (x + y * 11 + 100) % 256)


class Graph:
    def __init__(self, height, width, batch=1):
        self.nodes = []
        self.inits = []
        self.count = 0
        self.inputs = [
            helper.make_tensor_value_info("image", TensorProto.FLOAT, [batch, 3, height, width]),
            helper.make_tensor_value_info("size", TensorProto.INT64, [2]),
            helper.make_tensor_value_info("channels", TensorProto.INT64, [2]),
            helper.make_tensor_value_info("diameter", TensorProto.INT64, [1]),
            helper.make_tensor_value_info("cellprob", TensorProto.FLOAT, [1]),
            helper.make_tensor_value_info("niter", TensorProto.INT64, [1]),
        ]
        self.height, self.width = height, width

    def name(self, hint):
        self.count += 1
        return f"{hint}_{self.count}"

    def const(self, array, hint="c"):
        n = self.name(hint)
        self.inits.append(numpy_helper.from_array(np.asarray(array), n))
        return n

    def op(self, op_type, inputs, hint=None, **attrs):
        out = self.name(hint or op_type.lower())
        self.nodes.append(helper.make_node(op_type, inputs, [out], **attrs))
        return out

    def split3(self, x):
        outs = [self.name("plane") for _ in range(3)]
        self.nodes.append(helper.make_node("Split", [x], outs, axis=1))
        return outs

    def model(self, outputs):
        graph = helper.make_graph(self.nodes, "segmentation", self.inputs, outputs, self.inits)
        model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", OPSET)])
        model.ir_version = 7
        onnx.checker.check_model(model)
        return model


def echo_outputs(g, extra=None, extra_shape=None):
    """Labels and flow errors taken from the image, see the module text."""
    c0, c1, c2 = g.split3("image")
    axes = g.const(np.array([0, 1], dtype=np.int64), "axes")
    s0 = g.op("Squeeze", [c0, axes])
    s1 = g.op("Squeeze", [c1, axes])
    s2 = g.op("Squeeze", [c2, axes])
    high = g.op("Mul", [s1, g.const(np.array(256.0, dtype=np.float32))])
    raw = g.op("Cast", [g.op("Add", [s0, high])], to=TensorProto.INT64)
    offset = g.op("Mul", ["niter", g.const(np.array([65536], dtype=np.int64))])
    g.nodes.append(helper.make_node("Add", [raw, offset], ["labels"]))

    flat = g.op("Reshape", [s2, g.const(np.array([-1], dtype=np.int64))])
    head = g.op("Slice", [flat, g.const(np.array([0], dtype=np.int64)), "diameter",
                          g.const(np.array([0], dtype=np.int64))])
    g.nodes.append(helper.make_node("Div", [head, g.const(np.array(100.0, dtype=np.float32))],
                                    ["flow_errors"]))
    if extra is None:
        g.nodes.append(helper.make_node("Identity", [s0], ["extra"]))
        extra_shape = [g.height, g.width]
    else:
        g.nodes.append(helper.make_node("Identity", [extra], ["extra"]))
    return [
        helper.make_tensor_value_info("labels", TensorProto.INT64, [g.height, g.width]),
        helper.make_tensor_value_info("flow_errors", TensorProto.FLOAT, ["n"]),
        helper.make_tensor_value_info("extra", TensorProto.FLOAT, extra_shape),
    ]


def echo_model(height, width):
    g = Graph(height, width)
    return g.model(echo_outputs(g))


def all_equal(g, value, expected):
    eq = g.op("Equal", [value, g.const(expected)])
    return g.op("ReduceMin", [g.op("Cast", [eq], to=TensorProto.INT64)], keepdims=0)


def check_model():
    h, w = CHECK_HEIGHT, CHECK_WIDTH
    g = Graph(h, w)
    image = np.zeros((1, 3, h, w), dtype=np.float32)
    for y in range(h):
        for x in range(w):
            image[0, :, y, x] = check_pixel(x, y)
    oks = [
        all_equal(g, "image", image),
        all_equal(g, "size", np.array([h, w], dtype=np.int64)),
        all_equal(g, "channels", np.array(CHECK_CHANNELS, dtype=np.int64)),
        all_equal(g, "diameter", np.array([CHECK_DIAMETER], dtype=np.int64)),
        all_equal(g, "cellprob", np.array([CHECK_CELLPROB], dtype=np.float32)),
        all_equal(g, "niter", np.array([CHECK_ITERATIONS], dtype=np.int64)),
    ]
    ok = oks[0]
    for other in oks[1:]:
        ok = g.op("Mul", [ok, other])
    g.nodes.append(helper.make_node("Expand", [ok, g.const(np.array([h, w], dtype=np.int64))],
                                    ["labels"]))
    g.nodes.append(helper.make_node("Constant", [], ["flow_errors"],
                                    value=numpy_helper.from_array(np.zeros(1, np.float32))))
    g.nodes.append(helper.make_node("Cast", ["labels"], ["extra"], to=TensorProto.FLOAT))
    return g.model([
        helper.make_tensor_value_info("labels", TensorProto.INT64, [h, w]),
        helper.make_tensor_value_info("flow_errors", TensorProto.FLOAT, [1]),
        helper.make_tensor_value_info("extra", TensorProto.FLOAT, [h, w]),
    ])


def slow_model(height, width, steps, size):
    """Each step is a separate node, so a terminate request is seen between them."""
    g = Graph(height, width)
    rng = np.random.default_rng(7)
    weight = g.const((rng.standard_normal((size, size)) / np.sqrt(size)).astype(np.float32), "w")
    mean = g.op("ReduceMean", ["image"], keepdims=0)
    x = g.op("Add", [g.const(rng.standard_normal((size, size)).astype(np.float32), "x0"), mean])
    for _ in range(steps):
        x = g.op("Tanh", [g.op("MatMul", [x, weight])])
    return g.model(echo_outputs(g, x, [size, size]))


def float_labels_model(height, width):
    g = Graph(height, width)
    outputs = echo_outputs(g)
    labels = next(n for n in g.nodes if "labels" in n.output)
    labels.output[0] = "labels_int"
    g.nodes.append(helper.make_node("Cast", ["labels_int"], ["labels"], to=TensorProto.FLOAT))
    outputs[0] = helper.make_tensor_value_info("labels", TensorProto.FLOAT, [height, width])
    return g.model(outputs)


def huge_batch_model(height, width):
    """Only the input declaration matters: the library must give up before a run."""
    g = Graph(height, width, batch=1 << 62)
    g.nodes.append(helper.make_node("Constant", [], ["labels"],
                                    value=numpy_helper.from_array(np.zeros((height, width), np.int64))))
    g.nodes.append(helper.make_node("Constant", [], ["flow_errors"],
                                    value=numpy_helper.from_array(np.zeros(1, np.float32))))
    g.nodes.append(helper.make_node("ReduceMean", ["image"], ["extra"], keepdims=1))
    return g.model([
        helper.make_tensor_value_info("labels", TensorProto.INT64, [height, width]),
        helper.make_tensor_value_info("flow_errors", TensorProto.FLOAT, [1]),
        helper.make_tensor_value_info("extra", TensorProto.FLOAT, [1, 1, 1, 1]),
    ])


def bench_model(size, base=32, levels=4):
    """Echo labels plus a U-Net-shaped trunk (two 3x3 convolutions per level,
    32 to 256 channels, about 1.9 million weights) behind the third output."""
    g = Graph(size, size)
    rng = np.random.default_rng(11)

    def conv(x, cin, cout, k=3):
        w = rng.standard_normal((cout, cin, k, k)).astype(np.float32) * np.sqrt(2.0 / (cin * k * k))
        b = np.zeros(cout, np.float32)
        y = g.op("Conv", [x, g.const(w, "w"), g.const(b, "b")], pads=[k // 2] * 4)
        return g.op("Relu", [y])

    x = g.op("Div", ["image", g.const(np.array(255.0, dtype=np.float32))])
    channels = [base << i for i in range(levels)]
    skips = []
    cin = 3
    for i, c in enumerate(channels):
        x = conv(conv(x, cin, c), c, c)
        cin = c
        if i < levels - 1:
            skips.append(x)
            x = g.op("MaxPool", [x], kernel_shape=[2, 2], strides=[2, 2])
    scales = g.const(np.array([1, 1, 2, 2], dtype=np.float32), "scales")
    for i in range(levels - 2, -1, -1):
        c = channels[i]
        x = g.op("Resize", [x, "", scales], mode="nearest")
        x = conv(x, cin, c)
        x = g.op("Add", [x, skips[i]])
        x = conv(x, c, c)
        cin = c
    out = g.op("Conv", [x, g.const(rng.standard_normal((3, cin, 1, 1)).astype(np.float32), "w")])
    out = g.op("Squeeze", [out, g.const(np.array([0], dtype=np.int64), "axes")])
    return g.model(echo_outputs(g, out, [3, size, size]))


def save(model, folder, name):
    path = os.path.join(folder, name)
    tmp = path + ".tmp"
    onnx.save(model, tmp)
    os.replace(tmp, path)


def main(argv):
    if len(argv) >= 3 and argv[1] == "tests":
        out = argv[2]
        os.makedirs(out, exist_ok=True)
        save(echo_model(40, 56), out, "echo.onnx")
        save(check_model(), out, "check.onnx")
        save(echo_model("height", 32), out, "open_height.onnx")
        save(echo_model(24, "width"), out, "open_width.onnx")
        save(echo_model("height", "width"), out, "open_both.onnx")
        save(slow_model(16, 16, steps=400, size=1024), out, "slow.onnx")
        save(float_labels_model(16, 16), out, "float_labels.onnx")
        save(huge_batch_model(16, 16), out, "huge_batch.onnx")
        return 0
    if len(argv) >= 4 and argv[1] == "bench":
        out = argv[2]
        size = int(argv[3])
        os.makedirs(out, exist_ok=True)
        save(bench_model(size), out, f"bench_{size}.onnx")
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
