#include "framework/renderer/CGLPolygon.h"

#include "framework/renderer/LGLFunctions.h"

namespace Orvo
{

namespace
{

GLUtesselator* Tessellator()
{
    static GLUtesselator* const tessellator = []
    {
        const LGLFunctions& gl = LGLFunctions::Get();
        GLUtesselator* made = gl.gluNewTess();
        gl.gluTessNormal(made, 0.0, 0.0, 1.0);
        gl.gluTessProperty(made, GLU_TESS_TOLERANCE, 1.0);
        gl.gluTessProperty(made, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
        gl.gluTessCallback(made, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(gl.glVertex3dv));
        gl.gluTessCallback(made, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(gl.glBegin));
        gl.gluTessCallback(made, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(gl.glEnd));
        return made;
    }();
    return tessellator;
}

} // namespace

void CGLPolygon::Fill(const std::vector<PointF>& points)
{
    const LGLFunctions& gl = LGLFunctions::Get();
    GLUtesselator* tessellator = Tessellator();
    // GLU keeps the vertex addresses until the polygon ends.
    static std::vector<GLdouble> vertices;
    vertices.clear();
    for (const PointF& point : points)
        vertices.insert(vertices.end(), {point.x, point.y, 0.0});
    gl.gluTessBeginPolygon(tessellator, nullptr);
    gl.gluTessBeginContour(tessellator);
    for (std::size_t i = 0; i < points.size(); ++i)
        gl.gluTessVertex(tessellator, &vertices[3 * i], &vertices[3 * i]);
    gl.gluTessEndContour(tessellator);
    gl.gluTessEndPolygon(tessellator);
}

} // namespace Orvo
