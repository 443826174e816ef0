resource "velmora_vpc" "audited" {
  name       = "audited"
  cidr_block = "10.23.0.0/16"
}

resource "velmora_log_group" "flows" {
  name           = "vpc-flow-logs"
  retention_days = 14
}

resource "velmora_flow_log" "example" {
  resource_type = "vpc"
  resource_id   = velmora_vpc.audited.id
  log_group_id  = velmora_log_group.flows.id
}
