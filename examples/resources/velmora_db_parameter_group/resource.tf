resource "velmora_db_parameter_group" "example" {
  name   = "orders-pg16"
  family = "postgres16"
  parameters = {
    max_connections = "200"
    work_mem        = "8MB"
  }
}
