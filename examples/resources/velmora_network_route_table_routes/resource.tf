resource "velmora_vpc" "gateway" {
  name       = "gateway"
  cidr_block = "10.15.0.0/16"
}

resource "velmora_network_route_table" "gateway" {
  vpc_id = velmora_vpc.gateway.id
  name   = "gateway"
}

resource "velmora_network_route_table_routes" "example" {
  route_table_id = velmora_network_route_table.gateway.id
  routes = [
    { destination_cidr = "0.0.0.0/0", target_type = "internetGateway" },
  ]
}
