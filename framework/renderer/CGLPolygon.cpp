/*
 * Feeds one contour at a time to a single GLU tessellator whose callbacks draw straight into GL.
 * Vertex coordinates live in static stores that Fill clears at its start, so they stay valid until
 * the next call.
 */
#include "framework/renderer/CGLPolygon.h"

#include "framework/renderer/LGLFunctions.h"

#include <array>
#include <deque>

namespace Orvo
{

namespace
{

// GLU keeps vertex addresses until the polygon ends: the contour's and those made where edges
// cross.
std::vector<GLdouble>& ContourVertices()
{
    static std::vector<GLdouble> vertices;
    return vertices;
}

std::deque<std::array<GLdouble, 3>>& CrossingVertices()
{
    // A deque, because push_back on it never moves existing elements, so pointers already handed
    // to GLU stay valid as more crossings are added.
    static std::deque<std::array<GLdouble, 3>> vertices;
    return vertices;
}

void Combine(const GLdouble coordinates[3], void* /*data*/[4], const GLfloat /*weights*/[4], void** made)
{
    CrossingVertices().push_back({coordinates[0], coordinates[1], coordinates[2]});
    *made = CrossingVertices().back().data();
}

GLUtesselator* Tessellator()
{
    static GLUtesselator* const tessellator = []
    {
        const LGLFunctions& gl = LGLFunctions::Get();
        GLUtesselator* made = gl.gluNewTess();
        gl.gluTessNormal(made, 0.0, 0.0, 1.0);
        gl.gluTessProperty(made, GLU_TESS_TOLERANCE, 1.0);
        gl.gluTessProperty(made, GLU_TESS_BOUNDARY_ONLY, GL_FALSE);
        // GLU passes the vertex data pointer given to gluTessVertex, which here is the coordinate
        // triple itself, so glVertex3dv can take it directly.
        gl.gluTessCallback(made, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(gl.glVertex3dv));
        gl.gluTessCallback(made, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(gl.glBegin));
        gl.gluTessCallback(made, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(gl.glEnd));
        // A self-crossing outline (a star) is filled too, rather than dropped.
        gl.gluTessCallback(made, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(&Combine));
        return made;
    }();
    return tessellator;
}

} // namespace

void CGLPolygon::Fill(const std::vector<PointF>& points)
{
    const LGLFunctions& gl = LGLFunctions::Get();
    GLUtesselator* tessellator = Tessellator();
    std::vector<GLdouble>& vertices = ContourVertices();
    vertices.clear();
    CrossingVertices().clear();
    // Every point is copied before any address is taken, because insert may reallocate and would
    // leave earlier addresses dangling.
    for (const PointF& point : points)
        vertices.insert(vertices.end(), {point.x, point.y, 0.0});
    gl.gluTessBeginPolygon(tessellator, nullptr);
    gl.gluTessBeginContour(tessellator);
    for (std::size_t i = 0; i < points.size(); ++i)
        gl.gluTessVertex(tessellator, &vertices[3 * i], &vertices[3 * i]);
    gl.gluTessEndContour(tessellator);
    // GLU tessellates here and makes its begin, vertex, end and combine calls.
    gl.gluTessEndPolygon(tessellator);
}

} // namespace Orvo
