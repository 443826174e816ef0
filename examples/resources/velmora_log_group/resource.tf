resource "velmora_log_group" "example" {
  name           = "app.access"
  retention_days = 14
}
