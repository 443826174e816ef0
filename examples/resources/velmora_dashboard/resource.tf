resource "velmora_dashboard" "example" {
  name = "compute-overview"
  body_json = jsonencode({
    title = "Compute overview"
    widgets = [
      { id = "cpu", type = "line_chart", query = "compute.cpu_percent" },
    ]
  })
}
